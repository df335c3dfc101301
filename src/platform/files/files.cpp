/*
 * File operations for saves that report failure as values and aim to survive a crash. Changes
 * follow one pattern: alter the folder entry with a single system call, then sync the folder so
 * that the change itself reaches the disk. WriteAtomic adds a temporary file in front of that, so
 * readers see the old contents or the new, not a mixture. Read is bounded and accepts regular
 * files only. Writes, deletes and moves also raise a shared change counter.
 */
#include "platform/files/files.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(std::string_view what, const fs::path& path, int err) {
    std::string s(what);
    s += " ";
    s += path.string();
    s += ": ";
    s += std::strerror(err);
    return s;
}

// Keeps the errno value beside the text, so that a caller can pass the code to IsDiskFull.
FileStatus Fail(std::string_view what, const fs::path& path, int err) {
    return {ErrnoText(what, path, err), err};
}

// The folder that holds `path`; "." for a bare file name.
fs::path FolderOf(const fs::path& path) {
    fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Owns one descriptor and closes it on every way out. A negative value, from a failed open, is
// allowed and is never closed by the destructor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports the close's error (a deferred write error shows up here).
    int Close() {
        int r = ::close(fd_);
        // Forgotten even when close fails: the number may already belong to another file, which a
        // second close in the destructor would shut.
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// A write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
// remaining 6. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int FsyncRetry(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

// The first variable that is set and not empty wins, so an empty one counts as unset. Only the
// first names the folder itself; the others name a parent to which the game's subfolder is added.
fs::path Files::DefaultDataFolder() {
    if (const char* d = std::getenv("LOOTWAVE_DATA_DIR"); d && *d) return fs::path(d);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "lootwave";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "lootwave";
    return AccountDataFolder();
}

fs::path Files::AccountDataFolder() {
    // With no variable to go by, the account's own home: a shared folder such as /tmp would
    // let another user read, replace or lock the player's saves.
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir)
        return {};
    return fs::path(found->pw_dir) / ".local" / "share" / "lootwave";
}

// Judges the path part by part. "saves/a.json" is joined, while "/a.json" and "../a.json" are
// refused, and so is "saves/../a.json", although it would end up inside. Absolute paths must go
// because the / operator would discard the folder in favour of them.
std::optional<fs::path> Files::JoinInside(const fs::path& folder, const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
        relative.has_root_directory())
        return std::nullopt;
    for (const fs::path& part : relative)
        if (part == "..") return std::nullopt;
    // The last part must name a file: "saves/" and "saves/." name the folder itself.
    fs::path last = relative.filename();
    if (last.empty() || last == ".") return std::nullopt;
    return folder / relative;
}

bool Files::IsDiskFull(int code) {
    // A user's used-up quota has the same effect as a full disk, so both count.
    return code == ENOSPC || code == EDQUOT;
}

// Follows links and turns an error into false, so a link to a missing target counts as absent.
bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

FileStatus Files::CreateDirectories(const fs::path& folder) {
    if (folder.empty()) return {};
    // Remember which levels are new so that each new entry is synced in its parent.
    std::vector<fs::path> created;
    std::error_code ec;
    // Climbs from the wanted folder to the first level that exists. If only /a exists and /a/b/c
    // is asked for, the list becomes /a/b/c, /a/b, and the loop at the end syncs /a/b and then /a.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        created.push_back(p);
        // A root is its own parent, so without this stop the climb would not end there.
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) return {"cannot create folder " + folder.string() + ": " + ec.message(), ec.value()};
    if (!fs::is_directory(folder, ec)) return {"not a folder: " + folder.string(), ENOTDIR};
    for (const fs::path& p : created)
        if (FileStatus s = SyncFolder(FolderOf(p)); !s) return s;
    return {};
}

// Text is handed over only on success; on failure, problem gives the kind and error the wording. A
// file of exactly maxBytes is accepted.
FileText Files::Read(const fs::path& path, size_t maxBytes) {
    FileText out;
    // Non-blocking, so that a FIFO in the file's place cannot hang the open; not following a
    // link, so that a link in the data folder cannot lead the read elsewhere.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0) {
        const int err = errno;
        if (err == ENOENT) {
            out.problem = FileText::Problem::Missing;
            out.error = ErrnoText("cannot open", path, err);
        } else if (err == ELOOP) {
            out.problem = FileText::Problem::NotRegular;
            out.error = "not a regular file (a symbolic link): " + path.string();
        } else {
            out.problem = FileText::Problem::Io;
            out.error = ErrnoText("cannot open", path, err);
        }
        return out;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.problem = FileText::Problem::Io;
        out.error = ErrnoText("cannot stat", path, errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.problem = FileText::Problem::NotRegular;
        out.error = "not a regular file: " + path.string();
        return out;
    }
    // A regular file reads the same either way; clear the flag all the same.
    if (int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0)
        (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    auto tooLarge = [&] {
        out.problem = FileText::Problem::TooLarge;
        out.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    };
    // Refuses early, before memory is set aside for a file already known to be too large.
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
        tooLarge();
        return out;
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    // The file may grow while it is read: keep reading to the end, within the cap.
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of 0 bytes does, so room
        // is made for one more. For a 10-byte file with a cap of 100, the buffer grows to min(101,
        // 4096) = 101 and the next read returns 0.
        if (have == text.size()) {
            if (text.size() > maxBytes) {
                tooLarge();
                return out;
            }
            // One byte beyond the cap, so that a file which grew too large is noticed rather than
            // cut short.
            text.resize(std::min(maxBytes + 1, std::max<size_t>(4096, text.size() * 2)));
        }
        ssize_t n = ::read(fd.get(), text.data() + have, text.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.problem = FileText::Problem::Io;
            out.error = ErrnoText("cannot read", path, errno);
            return out;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
        if (have > maxBytes) {
            tooLarge();
            return out;
        }
    }
    // Drops the unused tail of the buffer, and also covers a file that shrank after its size was
    // taken.
    text.resize(have);
    out.text = std::move(text);
    return out;
}

// Stays in the target's own folder because rename cannot cross file systems. The name is fixed, so
// two writers of the same path would share one temporary file.
fs::path Files::TempPathFor(const fs::path& path) {
    fs::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

namespace {
uint64_t g_changes = 0;
}

uint64_t Files::changeCount() {
    return g_changes;
}

void Files::NoteChange() {
    ++g_changes;
}

// The order matters: data is synced before the rename, or a crash could leave the real name on
// incomplete contents. A failure up to the rename leaves the old file untouched; a failure of the
// final folder sync is reported although the new contents are already in place.
FileStatus Files::WriteAtomic(const fs::path& path, std::string_view data) {
    // Counted before the attempt, so failed changes count as well.
    ++g_changes;
    const fs::path tmp = TempPathFor(path);
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.get() < 0) return Fail("cannot create", tmp, errno);
    auto abandon = [&](std::string_view what, int err) {
        // The message is built before unlink, and err was passed by value, so the cleanup cannot
        // change the reported cause.
        FileStatus s = Fail(what, tmp, err);
        ::unlink(tmp.c_str());
        return s;
    };
    if (!WriteAll(fd.get(), data)) return abandon("cannot write", errno);
    if (FsyncRetry(fd.get()) != 0) return abandon("cannot sync", errno);
    if (fd.Close() != 0) return abandon("cannot close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return Fail("cannot replace", path, err);
    }
    return SyncFolder(FolderOf(path));
}

FileStatus Files::Delete(const fs::path& path) {
    ++g_changes;
    if (::unlink(path.c_str()) != 0) {
        // A file that is already gone is the wanted result, and no entry changed that would need a
        // sync.
        if (errno == ENOENT) return {};
        return Fail("cannot delete", path, errno);
    }
    return SyncFolder(FolderOf(path));
}

// An existing file at the destination is replaced. Both folders are synced when they differ, as
// one loses an entry and the other gains one; an error from either sync comes after the move has
// happened.
FileStatus Files::Move(const fs::path& from, const fs::path& to) {
    ++g_changes;
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail("cannot move", from, errno);
    fs::path a = FolderOf(from), b = FolderOf(to);
    if (FileStatus s = SyncFolder(a); !s) return s;
    if (b != a) return SyncFolder(b);
    return {};
}

std::string Files::UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path Files::AsidePath(const fs::path& path, const std::string& stamp) {
    // Built with fmt: g++ 12 warns falsely (-Wrestrict) on a short string joined to another.
    const std::string base = fmt::format("{}.broken-{}", path.string(), stamp);
    fs::path candidate = base;
    // The separate link test catches a link to a missing target, which Exists reports as free but
    // a rename would replace. Taken names continue with -2, then -3.
    for (int n = 2; Exists(candidate) || fs::is_symlink(candidate); ++n)
        candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

// The chosen path is filled in even when the move fails, so status must be checked before moved is
// relied on.
Files::Aside Files::MoveAside(const fs::path& path) {
    Aside out;
    out.moved = AsidePath(path, UtcStamp());
    out.status = Move(path, out.moved);
    return out;
}

// Syncing a file does not by itself make its name durable; the folder holding the entry has to be
// synced too.
FileStatus Files::SyncFolder(const fs::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Fail("cannot open folder", folder, errno);
    if (FsyncRetry(fd.get()) != 0) return Fail("cannot sync folder", folder, errno);
    return {};
}

}  // namespace platform
