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

    /// The record in the file (or in a save of this process still waiting for the disk);
    /// none when there is no file, or after the load error is logged. A file that was read
    /// and is broken (larger than 1 MiB, not JSON, not an object) is moved aside first; one
    /// that cannot be read now, or is no regular file, is left where it is. Values that do
    /// not fit their field keep the new-game value, each with an error line.
    [[nodiscard]] std::optional<gameData> Load() const;
    /// Writes the record with the preference store's commit (see PrefStore::StageFile): a
    /// failure or a crash leaves the previous file whole, and inside a store transaction the
    /// file lands together with its values. Creates missing folders on the way. False when
    /// the write failed (the store reports it and tries again with its next commit).
    bool Save(const gameData& data) const;
    /// Deletes the file if it exists, the same way. False when that failed.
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
    /// Moves a broken file aside with the load error.
    void MoveAside(const std::filesystem::path& path, const std::string& why) const;
};
