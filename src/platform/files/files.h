#pragma once
// Files in the data folder. Errors are values: each call reports a failure in its result and
// logs nothing itself, so the caller words the message. Paths join with std::filesystem.
#include "platform/time.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The outcome of a file operation: ok, or the reason it failed.
struct [[nodiscard]] FileStatus {
    std::string error;  // empty when the operation succeeded
    int code = 0;       // the errno of the failure, 0 when there is none

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// The content of a file, or the reason it could not be read.
struct [[nodiscard]] FileText {
    /// Why a read failed.
    enum class Problem {
        None,
        Missing,     // nothing at the path
        NotRegular,  // a link, a folder, a FIFO, a device: never opened for its content
        TooLarge,
        Io,  // the file is there but cannot be opened or read now (permissions, I/O, fds)
    };
    std::optional<std::string> text;
    std::string error;
    Problem problem = Problem::None;
};

class Files {
public:
    using Path = std::filesystem::path;

    /// The persistent data folder (Application::persistentDataPath()); empty when unset.
    static Path DataFolder() { return Path(Application::persistentDataPath()); }
    /// The folder a player's data goes to by default: $LOOTWAVE_DATA_DIR, else
    /// $XDG_DATA_HOME/lootwave, else $HOME/.local/share/lootwave, else the same under the
    /// home folder of the user's account; empty when none can be found (never a folder
    /// shared between users).
    static Path DefaultDataFolder();
    /// The folder DefaultDataFolder() uses when no variable names one: the user's home from
    /// the account database; empty when there is none.
    static Path AccountDataFolder();
    /// `relative` under `folder`; none when `relative` is empty, absolute or has a ".." part,
    /// so a name never reaches outside its folder.
    static std::optional<Path> JoinInside(const Path& folder, const Path& relative);

    static bool Exists(const Path& path);
    /// True for the errno of a full file system or an exhausted quota.
    static bool IsDiskFull(int code);
    /// Creates the folder and any missing parents, and makes the new entries durable.
    static FileStatus CreateDirectories(const Path& folder);
    /// Reads a whole regular file; a file larger than `maxBytes` is an error, not a prefix.
    /// The last part of the path is never followed as a link, and anything but a regular
    /// file (a FIFO included) is refused without blocking.
    static FileText Read(const Path& path, size_t maxBytes);
    /// Replaces the file so that a crash at any point leaves the old content or the new one,
    /// never a mix: a temp file in the same folder is written, flushed and synced, renamed over
    /// the old file, and the folder is synced. One writer per file at a time (the temp name is
    /// fixed, so a crash leaves at most one stale temp, overwritten by the next write).
    static FileStatus WriteAtomic(const Path& path, std::string_view data);
    /// Removes the file (an absent file counts as removed) and syncs its folder.
    static FileStatus Delete(const Path& path);
    /// Renames within one filesystem and syncs the folder(s) involved.
    static FileStatus Move(const Path& from, const Path& to);
    /// Moves a broken file out of the way, to `path` + ".broken-" + the UTC time (a counter is
    /// added when that name is taken), so that it can be looked at and is never overwritten.
    /// The name it was moved to, or the reason it could not be.
    struct Aside {
        FileStatus status;
        Path moved;
    };
    static Aside MoveAside(const Path& path);
    /// The name MoveAside uses for a time given as "YYYYMMDD-HHMMSS".
    static Path AsidePath(const Path& path, const std::string& stamp);
    /// The current UTC time as "YYYYMMDD-HHMMSS".
    static std::string UtcStamp();
    /// Makes the folder's entries (creations, renames, removals) durable.
    static FileStatus SyncFolder(const Path& folder);
    /// Writes, deletions and moves asked for so far in this process (a save is in progress
    /// when it grows; benchmarks tell saving frames from steady ones by it).
    static uint64_t changeCount();
    /// Counts a write made by other means than these (a database commit, an appended line).
    static void NoteChange();
    /// The temp file WriteAtomic uses for `path`.
    static Path TempPathFor(const Path& path);
};

}  // namespace platform
