#pragma once
// Small fixtures for the persistence tests: a bound in-memory preference store, a temporary
// folder, and whole-file reads and writes that bypass the code under test.
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace persistence_test {

/// A fresh in-memory store bound to the Prefs facade while this lives.
class BoundMemoryPrefs {
public:
    BoundMemoryPrefs() : previous_(platform::Prefs::Bind(&store)) {}
    ~BoundMemoryPrefs() { platform::Prefs::Bind(previous_); }
    BoundMemoryPrefs(const BoundMemoryPrefs&) = delete;
    BoundMemoryPrefs& operator=(const BoundMemoryPrefs&) = delete;

    platform::MemoryPrefStore store;

private:
    platform::PrefStore* previous_;
};

/// A fresh folder under the system's temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

std::string ReadWhole(const std::filesystem::path& path);
void WriteWhole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace persistence_test
