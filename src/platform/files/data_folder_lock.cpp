/*
 * Makes sure a folder can hold the game's data and claims it for one process. Acquire runs Check,
 * opens the lock file, takes a non-blocking flock on it and then writes its process id there for
 * others to read. The open descriptor is the claim: it passes into the returned object, and every
 * refusal after the open closes it. The process id serves only the message, never the decision.
 */
#include "platform/files/data_folder_lock.h"

#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Refusal(const fs::path& folder, std::string_view reason) {
    std::string s = "the data folder ";
    s += folder.string();
    s += " cannot be used: ";
    s += reason;
    return s;
}

// The process id the holder wrote into the lock file; empty when there is none to read.
std::string HolderOf(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    // An empty or unreadable file is normal here: the holder may have locked it but not yet
    // written its id.
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Anything but digits is rejected as a whole, so stray file contents never reach the message.
    for (char c : text)
        if (c < '0' || c > '9') return {};
    return text;
}

}  // namespace

std::string DataFolderLock::Check(const fs::path& folder) {
    if (folder.empty())
        return "no data folder: set LOOTWAVE_DATA_DIR or HOME, or pass --data-dir, to say where "
               "the game may keep its saves";
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return Refusal(folder, "it is a file, not a folder");
    if (FileStatus made = Files::CreateDirectories(folder); !made)
        return Refusal(folder, made.code ? std::strerror(made.code) : made.error);
    // Creating an entry in a folder takes both write and search permission, hence the two flags.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return Refusal(folder,
                       std::string("files cannot be written there (") + std::strerror(errno) + ")");
    return {};
}

DataFolderLock::Result DataFolderLock::Acquire(const fs::path& folder) {
    Result out;
    out.error = Check(folder);
    if (!out.error.empty()) return out;
    const fs::path file = folder / kFileName;
    // There is no O_TRUNC, because this open happens before the lock is won and would erase the
    // holder's id. O_CLOEXEC matters because a flock belongs to the open file description: a
    // program started from here would otherwise inherit it and keep the folder locked.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int err = errno;
        out.error = Refusal(folder, err == ELOOP ? std::string(kFileName) + " is a symbolic link"
                                                 : std::string("files cannot be created there (") +
                                                       std::strerror(err) + ")");
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.error = Refusal(folder, std::string(kFileName) + " is not a regular file");
        return out;
    }
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, since reading the holder and closing the file may both change errno.
        const int err = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            out.inUse = true;
            out.error = "the data folder " + folder.string() + " is in use by another LootWave" +
                        (holder.empty() ? std::string() : " (process " + holder + ")") +
                        "; close it first, or pass another --data-dir";
        } else {
            out.error =
                Refusal(folder, std::string("it cannot be locked (") + std::strerror(err) + ")");
        }
        return out;
    }
    // Who holds it, for the message a second process shows; a full disk may refuse even
    // these few bytes, which changes nothing about the lock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so that a shorter id leaves no tail: "678" written over "12345" would read as
    // 678, a newline and 5, which HolderOf rejects.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    out.lock = std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, fd));
    return out;
}

// Removing the file here could let one process lock the old file while another creates and locks a
// new one under the same name.
DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor drops the lock; the file stays for the next holder.
    ::close(fd_);
}

}  // namespace platform
