#pragma once
// The data folder a run of the game plays on: checked, locked for the process and its
// preference store opened before the engine starts, or the reason the game must not start.
#include "platform/files/data_folder_lock.h"
#include "platform/prefs/pref_store.h"

#include <memory>
#include <string>

namespace app {

/// The exit code of a start refused for its data folder (and of other refused starts).
inline constexpr int kExitRefused = 2;

struct DataFolder {
    // Declared first, so it is released last: the store closes while the folder is held.
    std::unique_ptr<platform::DataFolderLock> lock;
    std::shared_ptr<platform::PrefStore> prefs;
    /// One sentence for the player when the game must not start on the folder.
    std::string error;

    bool ok() const { return prefs != nullptr; }
};

/// Who keeps a second process off the folder.
enum class FolderHolder {
    Lock,  // a lock on a file in the folder, taken here for the process's life
    Page,  // the browser's page, which lets one tab at a time run the game on its folder
};

/// Locks `folder` for this process (unless the page holds it) and opens the preference store
/// in it. A folder that cannot be created or written, one held by another process, or a store
/// that cannot be opened (other than a broken one, which is moved aside and started afresh)
/// refuses the start: a game that cannot save would lose what the player does.
DataFolder OpenDataFolder(const std::string& folder, FolderHolder holder = FolderHolder::Lock);

}  // namespace app
