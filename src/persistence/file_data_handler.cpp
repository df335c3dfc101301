#include "persistence/file_data_handler.h"

#include "persistence/game_data_json.h"
#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

using platform::Files;
using platform::Log;
using platform::Prefs;

namespace {
constexpr const char* kLoadError = "Error occured when trying to load data to file ";
constexpr const char* kSaveError = "Error occured when trying to save data to file ";
constexpr const char* kDeleteError = "Error occured when trying to delete data file ";
}  // namespace

FileDataHandler::FileDataHandler(std::string dataDirPath, std::string fileDirPath)
    : dataDirPath(std::move(dataDirPath)), fileDirPath(std::move(fileDirPath)) {}

std::optional<std::filesystem::path> FileDataHandler::FullPath() const {
    if (dataDirPath.empty()) return std::nullopt;
    return Files::JoinInside(dataDirPath, fileDirPath);
}

std::string FileDataHandler::ShownPath() const {
    return (std::filesystem::path(dataDirPath) / fileDirPath).string();
}

std::string FileDataHandler::PathProblem() const {
    if (dataDirPath.empty()) return "no data folder is set";
    return "the file name \"" + fileDirPath + "\" is not a relative path inside the data folder";
}

bool FileDataHandler::Exists() const {
    std::optional<std::filesystem::path> path = FullPath();
    if (!path) return false;
    if (auto staged = Prefs::Store().StagedFile(*path)) return staged->has_value();
    return Files::Exists(*path);
}

std::optional<gameData> FileDataHandler::Load() const {
    std::optional<std::filesystem::path> path = FullPath();
    if (!path) {
        Log::Error("{}{}\n{}", kLoadError, ShownPath(), PathProblem());
        return std::nullopt;
    }
    // A save that has not reached the disk yet (a full disk) is what this process plays on.
    std::string text;
    const auto staged = Prefs::Store().StagedFile(*path);
    if (staged) {
        if (!*staged) return std::nullopt;
        text = **staged;
    } else {
        platform::FileText file = Files::Read(*path, GameDataJson::kMaxBytes);
        if (file.problem == platform::FileText::Problem::Missing) return std::nullopt;
        if (!file.text) {
            // Only a file that was read and proved broken is moved aside; one that cannot be
            // read now (or is no regular file) is left as it is.
            if (file.problem == platform::FileText::Problem::TooLarge)
                MoveAside(*path, file.error);
            else
                Log::Error("{}{}\n{}", kLoadError, path->string(), file.error);
            return std::nullopt;
        }
        text = std::move(*file.text);
    }
    GameDataJson::Result parsed = GameDataJson::Parse(text);
    if (!parsed.data) {
        if (staged)
            Log::Error("{}{}\n{}", kLoadError, path->string(), parsed.error);
        else
            MoveAside(*path, parsed.error);
        return std::nullopt;
    }
    for (const std::string& line : parsed.dropped)
        Log::Error("Game data {}: {}", path->string(), line);
    return parsed.data;
}

void FileDataHandler::MoveAside(const std::filesystem::path& path, const std::string& why) const {
    Files::Aside aside = Files::MoveAside(path);
    if (aside.status)
        Log::Error("{}{}\n{}; the file was moved to {} and a new game starts", kLoadError,
                   path.string(), why, aside.moved.string());
    else
        Log::Error("{}{}\n{}; it cannot be moved aside ({})", kLoadError, path.string(), why,
                   aside.status.error);
}

bool FileDataHandler::Save(const gameData& data) const {
    std::optional<std::filesystem::path> path = FullPath();
    if (!path) {
        Log::Error("{}{}\n{}", kSaveError, ShownPath(), PathProblem());
        return false;
    }
    if (platform::FileStatus made = Files::CreateDirectories(path->parent_path()); !made) {
        Log::Error("{}{}\n{}", kSaveError, path->string(), made.error);
        return false;
    }
    // Written with the store's commit, so that it lands with the values that belong to it; a
    // write that fails is reported by the store once and tried again with its next commit.
    return Prefs::Store().StageFile(*path, GameDataJson::Write(data));
}

bool FileDataHandler::Delete() const {
    std::optional<std::filesystem::path> path = FullPath();
    if (!path) {
        Log::Error("{}{}\n{}", kDeleteError, ShownPath(), PathProblem());
        return false;
    }
    return Prefs::Store().StageFile(*path, std::nullopt);
}
