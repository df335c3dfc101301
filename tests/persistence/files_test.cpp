// Files in the data folder: names that stay inside it, capped reads, atomic replacement.
#include "platform/files/files.h"
#include "persistence_fixtures.h"

#include <gtest/gtest.h>

using persistence_test::ReadWhole;
using persistence_test::TempFolder;
using persistence_test::WriteWhole;
using platform::Files;

namespace {

TEST(Files, JoinInsideKeepsNamesInsideTheirFolder) {
    struct Case {
        const char* name;
        bool allowed;
    };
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
            EXPECT_EQ(*joined, std::filesystem::path("/data") / c.name);
        }
    }
}

TEST(Files, ReadTakesWholeFilesUpToTheCapAndNoMore) {
    TempFolder dir;
    WriteWhole(dir / "empty", "");
    WriteWhole(dir / "ten", "0123456789");

    EXPECT_EQ(Files::Read(dir / "empty", 10).text, "");
    EXPECT_EQ(Files::Read(dir / "ten", 10).text, "0123456789");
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

TEST(Files, WriteAtomicReplacesTheContentAndLeavesNoTempFile) {
    TempFolder dir;
    const auto path = dir / "f.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "first"));
    ASSERT_TRUE(Files::WriteAtomic(path, "second, longer"));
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

    EXPECT_FALSE(Files::WriteAtomic(dir / "no" / "such" / "folder.json", "x"));
}

TEST(Files, StaleTempFilesFromACrashAreOverwritten) {
    TempFolder dir;
    const auto path = dir / "f.json";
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
    EXPECT_TRUE(Files::Delete(path));
}

TEST(Files, CreateDirectoriesMakesEveryMissingLevel) {
    TempFolder dir;
    EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b" / "c")) << "already there is fine";
    WriteWhole(dir / "file", "x");
    EXPECT_FALSE(Files::CreateDirectories(dir / "file" / "sub"));
}

TEST(Files, DefaultDataFolderFollowsTheOverrideThenXdg) {
    const char* saved = std::getenv("LOOTWAVE_DATA_DIR");
    std::string keep = saved ? saved : "";
    setenv("LOOTWAVE_DATA_DIR", "/tmp/override", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), "/tmp/override");
    unsetenv("LOOTWAVE_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string keepXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), "/tmp/xdg/lootwave");
    if (xdg)
        setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (saved) setenv("LOOTWAVE_DATA_DIR", keep.c_str(), 1);
}

}  // namespace
