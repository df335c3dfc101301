/*
 * Takes or checks the folder's lock first and opens the preference store only after that, so no
 * store is opened on a folder that was refused. On failure `prefs` stays null and `error` holds
 * the reason.
 */
#include "app/sim/data_folder.h"

#include "platform/prefs/sqlite_pref_store.h"

#include <sys/statvfs.h>

namespace app {

namespace {
// SQLite reports a disk with no room for its journal as an I/O error; say what it is.
bool NoSpaceLeft(const std::string& folder) {
    struct statvfs fs {};
    // When the query itself fails the answer is false, so the message claims a full disk only when
    // zero free blocks were reported.
    return ::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0;
}
}  // namespace

DataFolder OpenDataFolder(const std::string& folder, FolderHolder holder) {
    DataFolder out;
    platform::DataFolderLock::Result locked;
    if (holder == FolderHolder::Lock)
        locked = platform::DataFolderLock::Acquire(folder);
    else
        locked.error = platform::DataFolderLock::Check(folder);
    // A page-held folder never has a lock object, so there only the error text tells a refusal.
    if (holder == FolderHolder::Lock ? !locked.lock : !locked.error.empty()) {
        out.error = locked.error;
        return out;
    }
    const std::filesystem::path db = std::filesystem::path(folder) / "prefs.db";
    platform::SqlitePrefStore::OpenResult opened = platform::SqlitePrefStore::TryOpen(db, {});
    if (!opened.store) {
        out.error = "the saved progress in " + db.string() + " cannot be opened (" +
                    (opened.error ? opened.error->reason : std::string("no reason given")) + ")" +
                    (opened.error && opened.error->fileKept ? "; it is left as it is" : "");
        if (NoSpaceLeft(folder)) out.error += ". The disk is full: free some space and start again";
        return out;
    }
    out.lock = std::move(locked.lock);
    out.prefs = std::move(opened.store);
    return out;
}

}  // namespace app
