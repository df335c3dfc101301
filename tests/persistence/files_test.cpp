// Files in the data folder: names that stay inside it, capped reads, atomic replacement.
#include "platform/files/files.h"
#include "persistence_fixtures.h"
#include "platform/files/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using persistence_test::ReadWhole;
using persistence_test::TempFolder;
using persistence_test::WriteWhole;
using platform::Files;

namespace {

// Runs the file helpers and the data folder lock against real files, links and folders, mostly in
// a temporary folder of each test's own. Failures come back as values: a missing text, a false
// status or an empty lock, with an error text that the tests search for the path or the reason.
// The saves lean on two promises checked here, that a failed write leaves the old file whole and
// that a name cannot lead out of its folder. The lock tests cover one holder at a time and the
// folders that are refused.
TEST(Files, JoinInsideKeepsNamesInsideTheirFolder) {
    struct Case {
        const char* name;
        bool allowed;
    };
    // A ".." is refused wherever it stands, even in "saves/../x", which would end up inside the
    // folder. Names with no file at the end, such as "saves/" and ".", are refused as well.
    const Case cases[] = {
        {"gamedata.json", true},
        {"saves/slot1/gamedata.json", true},
        {"./gamedata.json", true},
        {"", false},
        {"/etc/passwd", false},
        {"../gamedata.json", false},
        {"saves/../../x", false},
        {"saves/../x", false},
        {".", false},
        {"saves/", false},
        {"..", false},
    };
    for (const Case& c : cases) {
        auto joined = Files::JoinInside("/data", c.name);
        EXPECT_EQ(joined.has_value(), c.allowed) << "\"" << c.name << "\"";
        if (joined) {
            // The name is joined as it was given: "./gamedata.json" keeps its dot, since paths are
            // compared element by element.
            EXPECT_EQ(*joined, std::filesystem::path("/data") / c.name);
        }
    }
}

TEST(Files, ReadTakesWholeFilesUpToTheCapAndNoMore) {
    TempFolder dir;
    WriteWhole(dir / "empty", "");
    WriteWhole(dir / "ten", "0123456789");

    // An empty file gives an empty text, which is a success and differs from having no text.
    EXPECT_EQ(Files::Read(dir / "empty", 10).text, "");
    EXPECT_EQ(Files::Read(dir / "ten", 10).text, "0123456789");
    // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9. A file over it yields
    // no text at all, not its first 9 bytes.
    platform::FileText over = Files::Read(dir / "ten", 9);
    EXPECT_FALSE(over.text);
    EXPECT_NE(over.error.find("larger than 9 bytes"), std::string::npos) << over.error;

    platform::FileText missing = Files::Read(dir / "nope", 10);
    EXPECT_FALSE(missing.text);
    EXPECT_NE(missing.error.find((dir / "nope").string()), std::string::npos);
    platform::FileText folder = Files::Read(dir.path(), 10);
    EXPECT_FALSE(folder.text);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos);
}

TEST(Files, ReadNeitherBlocksOnAFifoNorFollowsALink) {
    // A plain open of a FIFO waits for a writer for ever.
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    platform::FileText fifo = Files::Read(dir / "fifo", 10);
    EXPECT_FALSE(fifo.text);
    EXPECT_EQ(fifo.problem, platform::FileText::Problem::NotRegular);

    // The target is a regular file that could be read, so it is the link alone that causes the
    // refusal.
    WriteWhole(dir / "target", "secret");
    std::filesystem::create_symlink(dir / "target", dir / "link");
    platform::FileText link = Files::Read(dir / "link", 10);
    EXPECT_FALSE(link.text);
    EXPECT_EQ(link.problem, platform::FileText::Problem::NotRegular);
    EXPECT_NE(link.error.find("symbolic link"), std::string::npos) << link.error;
}

TEST(Files, WriteAtomicReplacesTheContentAndLeavesNoTempFile) {
    TempFolder dir;
    const auto path = dir / "f.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "first"));
    ASSERT_TRUE(Files::WriteAtomic(path, "second, longer"));
    // Shorter than the text before it, so any bytes left over from the longer content would show
    // up in the comparison.
    ASSERT_TRUE(Files::WriteAtomic(path, "3"));
    EXPECT_EQ(ReadWhole(path), "3");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(path)));
}

TEST(Files, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder dir;
    const auto path = dir / "f.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "old content"));
    // Something in the way of the temp file makes the write fail before the old file is touched.
    std::filesystem::create_directory(Files::TempPathFor(path));
    platform::FileStatus status = Files::WriteAtomic(path, "new content");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find(Files::TempPathFor(path).string()), std::string::npos);
    EXPECT_EQ(ReadWhole(path), "old content");

    // Missing parent folders are not created by the write; that is a separate call to
    // CreateDirectories.
    EXPECT_FALSE(Files::WriteAtomic(dir / "no" / "such" / "folder.json", "x"));
}

TEST(Files, StaleTempFilesFromACrashAreOverwritten) {
    TempFolder dir;
    const auto path = dir / "f.json";
    // Far longer than the new text, so a temp file that was reused without being emptied would
    // leave a tail of # in the result.
    WriteWhole(Files::TempPathFor(path), std::string(5000, '#'));
    ASSERT_TRUE(Files::WriteAtomic(path, "clean"));
    EXPECT_EQ(ReadWhole(path), "clean");
}

TEST(Files, DeleteRemovesAndAbsentCountsAsRemoved) {
    TempFolder dir;
    const auto path = dir / "f.json";
    WriteWhole(path, "x");
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    // True means that the file is gone, whether or not this call removed it.
    EXPECT_TRUE(Files::Delete(path));
}

TEST(Files, CreateDirectoriesMakesEveryMissingLevel) {
    TempFolder dir;
    EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b" / "c")) << "already there is fine";
    WriteWhole(dir / "file", "x");
    // A regular file in the middle of the path cannot be turned into a folder, so this has to
    // fail.
    EXPECT_FALSE(Files::CreateDirectories(dir / "file" / "sub"));
}

TEST(Files, DefaultDataFolderFollowsTheOverrideThenXdg) {
    const char* saved = std::getenv("LOOTWAVE_DATA_DIR");
    // Copied because the pointer from getenv may stop being valid once the variable is changed.
    std::string keep = saved ? saved : "";
    setenv("LOOTWAVE_DATA_DIR", "/tmp/override", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), "/tmp/override");
    // The override comes first, so it has to be removed before XDG_DATA_HOME can have a say. The
    // override is used as it stands, while the XDG folder gets "lootwave" added.
    unsetenv("LOOTWAVE_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string keepXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), "/tmp/xdg/lootwave");
    // A variable that was not set must be unset again, because an empty value is not the same as
    // none.
    if (xdg)
        setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (saved) setenv("LOOTWAVE_DATA_DIR", keep.c_str(), 1);
}

TEST(DataFolderLock, OneProcessHoldsTheFolderAndASecondIsToldWho) {
    TempFolder dir;
    const auto folder = dir / "data";
    auto first = platform::DataFolderLock::Acquire(folder);
    ASSERT_TRUE(first.lock) << first.error;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "created on the way";

    // Both attempts come from this one process, so the lock must exclude a second holder even
    // here, and the process number in the message is the test's own.
    auto second = platform::DataFolderLock::Acquire(folder);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.inUse);
    EXPECT_NE(second.error.find(folder.string() + " is in use by another LootWave (process " +
                                std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.error;

    first.lock.reset();
    EXPECT_TRUE(platform::DataFolderLock::Acquire(folder).lock) << "free again once released";
}

TEST(DataFolderLock, AFolderThatCannotHoldTheSavesIsRefusedWithTheReason) {
    TempFolder dir;
    WriteWhole(dir / "a-file", "x");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "linked");
    ASSERT_TRUE(Files::CreateDirectories(dir / "linked-lock"));
    // The link's target does not exist. Opening the lock file through the link with permission to
    // create would make it, which the last check of the test would notice.
    std::filesystem::create_symlink(dir / "elsewhere", dir / "linked-lock" / "lootwave.lock");
    struct Case {
        std::filesystem::path folder;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "a-file", "it is a file, not a folder"},
        {dir / "a-file" / "sub", "cannot be used: Not a directory"},
        {"/proc/lootwave-data", "cannot be used"},
        {dir / "linked-lock", "lootwave.lock is a symbolic link"},
        {"", "no data folder"},
    };
    for (const Case& c : cases) {
        auto r = platform::DataFolderLock::Acquire(c.folder);
        EXPECT_FALSE(r.lock) << c.folder;
        // inUse is kept for a folder that somebody else holds; a folder that cannot be used at all
        // must not look like that.
        EXPECT_FALSE(r.inUse) << c.folder;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // The empty name is left out because an empty string is found in any text, so the check
        // would prove nothing.
        if (!c.folder.empty()) {
            EXPECT_NE(r.error.find(c.folder.string()), std::string::npos) << r.error;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "no link is followed";
}

}  // namespace
