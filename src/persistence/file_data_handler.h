#pragma once
// The file work of the game-data file: where it is, reading it, writing it, deleting it.
#include "persistence/game_data.h"

#include <filesystem>
#include <optional>
#include <string>

class FileDataHandler {
public:
    /// `dataDirPath` is the folder, `fileDirPath` the file's name relative to it.
    FileDataHandler(std::string dataDirPath, std::string fileDirPath);

    /// The record in the file; none when there is no file, or (after the load error is
    /// logged) when it cannot be read, is larger than 1 MiB, or is not a JSON object. Values
    /// that do not fit their field keep the new-game value, each with an error line.
    [[nodiscard]] std::optional<gameData> Load() const;
    /// Writes the record so that a failure or a crash leaves the previous file whole;
    /// creates missing folders on the way. False after the save error is logged.
    bool Save(const gameData& data) const;
    /// Deletes the file if it exists. False after an error is logged.
    bool Delete() const;
    bool Exists() const;
    /// The folder joined with the file name; none when there is no folder or the name is not
    /// a relative path that stays inside it.
    std::optional<std::filesystem::path> FullPath() const;

    std::string dataDirPath;
    std::string fileDirPath;

private:
    /// The path for log lines, also when FullPath() refuses the name.
    std::string ShownPath() const;
    /// Why FullPath() is none.
    std::string PathProblem() const;
};
