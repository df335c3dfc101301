#pragma once
// The data folder held by one process for its whole life.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

/// A lock on the data folder: while one lives, a second process that asks for the same
/// folder is refused, so two games never interleave their saves. The lock is an advisory
/// lock on a small file in the folder ("lootwave.lock", holding the owner's process id); it
/// goes with the process, however that ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "lootwave.lock";

    struct Result {
        std::unique_ptr<DataFolderLock> lock;  // none when refused
        /// Why the folder cannot be used: one sentence naming the folder and the reason.
        std::string error;
        /// Refused because another process holds the folder.
        bool inUse = false;
    };

    /// Makes sure `folder` can be the data folder (it exists or can be created, is a folder,
    /// and files can be created and written in it) and locks it for this process.
    static Result Acquire(const std::filesystem::path& folder);
    /// The checks of Acquire without the lock, for a folder that only this process can reach
    /// (the browser's, which the page gives one tab at a time): the refusal, or empty.
    static std::string Check(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    DataFolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
    std::filesystem::path folder_;
    int fd_;
};

}  // namespace platform
