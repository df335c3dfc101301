/*
 * Gives a test a folder of its own that goes away with its owner, and moves whole files in and out
 * as raw bytes.
 */
#include "persistence_fixtures.h"

#include "platform/log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace persistence_test {

namespace {
// Log lines are checked through captures; printing them would only bury the test output.
const bool g_quiet = (platform::Log::SetQuiet(true), true);
}  // namespace

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the trailing X's, so the template must be a writable
    // string.
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "lootwave-persistence-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempFolder::~TempFolder() {
    // With an error_code, remove_all reports a failed removal here; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace persistence_test
