#include "persistence/file_data_handler.h"

#include "persistence/game_data_json.h"
#include "platform/files/files.h"
#include "platform/log.h"

using platform::Files;
using platform::Log;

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
    return path && Files::Exists(*path);
}

std::optional<gameData> FileDataHandler::Load() const {
    std::optional<std::filesystem::path> path = FullPath();
    if (!path) {
        Log::Error("{}{}\n{}", kLoadError, ShownPath(), PathProblem());
        return std::nullopt;
    }
    if (!Files::Exists(*path)) return std::nullopt;
    platform::FileText file = Files::Read(*path, GameDataJson::kMaxBytes);
    if (!file.text) {
        Log::Error("{}{}\n{}", kLoadError, path->string(), file.error);
        return std::nullopt;
    }
    GameDataJson::Result parsed = GameDataJson::Parse(*file.text);
    if (!parsed.data) {
        Log::Error("{}{}\n{}", kLoadError, path->string(), parsed.error);
        return std::nullopt;
    }
    for (const std::string& line : parsed.dropped)
        Log::Error("Game data {}: {}", path->string(), line);
    return parsed.data;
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
    if (platform::FileStatus written = Files::WriteAtomic(*path, GameDataJson::Write(data));
        !written) {
        Log::Error("{}{}\n{}", kSaveError, path->string(), written.error);
        return false;
    }
    return true;
}

bool FileDataHandler::Delete() const {
    std::optional<std::filesystem::path> path = FullPath();
    if (!path) {
        Log::Error("{}{}\n{}", kDeleteError, ShownPath(), PathProblem());
        return false;
    }
    if (platform::FileStatus removed = Files::Delete(*path); !removed) {
        Log::Error("{}{}\n{}", kDeleteError, path->string(), removed.error);
        return false;
    }
    return true;
}
