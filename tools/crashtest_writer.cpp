// The process scripts/crashtest kills at random moments. "write" saves numbered states of the
// game-data file and of preference values in a loop, appending each state's number to an
// acknowledgement log once the whole state is stored; "check" tells whether the folder holds
// the last acknowledged state or the one after it, each file complete and every value of
// one state, with the preference values in the order they are written.
//
//   crashtest_writer write DIR [--naive]   (--naive: the file is rewritten in place, as a
//                                           careless writer would, to show the check works)
//   crashtest_writer check DIR
//
// "check-game" looks at the data folder of the real game after it was killed, as its next
// start would find it: the store opens without an error (completing a commit the kill cut
// short), "GameLevel" and "fakeLevel" are equal, and the game-data file, when there is one,
// is a whole record the game can use.
//   crashtest_writer check-game DIR
#include "persistence/decimal_text.h"
#include "persistence/file_data_handler.h"
#include "persistence/game_data.h"
#include "persistence/game_data_json.h"
#include "persistence/save_load_manager.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::Log;
using platform::Prefs;

namespace {

constexpr const char* kFile = "gamedata.json";
constexpr int64_t kCoinStep = 1000003;  // balances are multiples of it, so a stray value shows

// Every field depends on the state number, so a file mixing two states is seen; every value
// lies in the range the game reads. The state number itself is fireRateLevel - 1.
gameData StateOf(int64_t i) {
    gameData d;
    const int n = static_cast<int>(i);
    d.level = n % 1000;
    d.currentExperience = static_cast<float>(n % 4096) + 0.5f;
    d.requiredExperience = static_cast<float>(n % 1000) * 0.25f;
    d.minSliderValue = static_cast<float>(n % 7);
    d.fireRate = 1.f / static_cast<float>(n % 13 + 1);
    d.meleeDamage = static_cast<float>(n % 100000) * 2.f + 1;
    d.fireRateCost = static_cast<float>(n % 333) + 0.125f;
    d.fireRateLevel = n + 1;
    d.firePowerCost = static_cast<float>(n % 555) + 0.75f;
    d.firePowerLevel = n + 2;
    d.incomeCost = static_cast<float>(n % 777) + 0.0625f;
    d.incomeLevel = n + 3;
    d.gameLevel = (n ^ 0x5a5a) % 999999 + 1;
    d.lootTime = n % 60 + 1;
    return d;
}

// The preference values of a state, in the order they are written.
void WritePrefs(int64_t i) {
    Prefs::SetInt("ct_first", static_cast<int>(i));
    Prefs::SetFloat("ct_float", static_cast<float>(i));
    SaveLoadManager::SetCurrency("Coins", i * kCoinStep);
    Prefs::SetString("ct_text", "state-" + std::to_string(i));
    Prefs::SetInt("ct_last", static_cast<int>(i));
}

// The state each preference value belongs to, in write order; 0 for an absent key, -1 for a
// value that belongs to no state.
std::vector<int64_t> ReadPrefStates() {
    std::vector<int64_t> s;
    auto intState = [](const char* key) -> int64_t {
        return Prefs::HasKey(key) ? Prefs::GetInt(key, -1) : 0;
    };
    s.push_back(intState("ct_first"));
    float f = Prefs::GetFloat("ct_float", 0);
    s.push_back(static_cast<float>(static_cast<int64_t>(f)) == f ? static_cast<int64_t>(f) : -1);
    int64_t coins = SaveLoadManager::GetCurrency("Coins");
    s.push_back(coins % kCoinStep == 0 ? coins / kCoinStep : -1);
    std::string text = Prefs::GetString("ct_text", "state-0");
    std::optional<int64_t> n =
        text.starts_with("state-") ? DecimalText::Parse(text.substr(6)) : std::nullopt;
    s.push_back(n.value_or(-1));
    s.push_back(intState("ct_last"));
    return s;
}

// The last state number that ends with a line break; 0 when none has.
int64_t LastAcknowledged(const fs::path& ack, size_t* completeBytes = nullptr) {
    std::ifstream in(ack, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = all.rfind('\n');
    if (completeBytes) *completeBytes = end == std::string::npos ? 0 : end + 1;
    if (end == std::string::npos) return 0;
    size_t begin = all.rfind('\n', end - 1 == std::string::npos ? 0 : end - 1);
    begin = (begin == std::string::npos || begin >= end) ? 0 : begin + 1;
    return DecimalText::Parse(std::string_view(all).substr(begin, end - begin)).value_or(-1);
}

void WriteInPlace(const fs::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // Written the way a buffered stream flushes: a piece at a time.
    for (size_t at = 0; at < text.size(); at += 64)
        if (::write(fd, text.data() + at, std::min<size_t>(64, text.size() - at)) < 0) break;
    ::close(fd);
}

std::unique_ptr<platform::SqlitePrefStore> OpenPrefs(const fs::path& dir) {
    return platform::SqlitePrefStore::Open(dir / "prefs.db");
}

int Write(const fs::path& dir, bool naive) {
    auto store = OpenPrefs(dir);
    if (!store) return 2;
    Prefs::Bind(store.get());
    const fs::path ack = dir / "ack";
    size_t complete = 0;
    int64_t i = LastAcknowledged(ack, &complete);
    if (i < 0) return 2;
    // A line cut short by the last kill was never acknowledged.
    if (fs::exists(ack)) fs::resize_file(ack, complete);
    int ackFd = ::open(ack.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (ackFd < 0) return 2;
    FileDataHandler handler(dir.string(), kFile);
    for (;;) {
        ++i;
        const gameData d = StateOf(i);
        if (naive)
            WriteInPlace(dir / kFile, GameDataJson::Write(d));
        else if (!handler.Save(d))
            return 3;
        WritePrefs(i);
        const std::string line = std::to_string(i) + "\n";
        if (::write(ackFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    }
}

int Check(const fs::path& dir) {
    const int64_t acked = LastAcknowledged(dir / "ack");
    if (acked < 0) {
        std::printf("the acknowledgement log is damaged\n");
        return 1;
    }
    auto allowed = [&](int64_t s) { return s == acked || s == acked + 1; };
    std::vector<std::string> problems;

    std::optional<int64_t> fileState;  // none when the file cannot be read as one state
    const fs::path file = dir / kFile;
    if (fs::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameDataJson::Result r = GameDataJson::Parse(text);
        if (!r.data) {
            problems.push_back("the game-data file does not parse (" + std::to_string(text.size()) +
                               " bytes): " + r.error.substr(0, 80));
        } else if (!r.dropped.empty() || !(*r.data == StateOf(r.data->fireRateLevel - 1))) {
            problems.push_back("the game-data file mixes states");
        } else {
            fileState = r.data->fireRateLevel - 1;
            if (!allowed(*fileState))
                problems.push_back("the game-data file holds state " + std::to_string(*fileState));
        }
    } else if (acked != 0) {
        problems.push_back("the game-data file is missing");
    } else {
        fileState = 0;
    }

    Log::Capture log;
    auto store = OpenPrefs(dir);
    if (!store || log.Count(platform::LogLevel::Error) > 0) {
        problems.push_back("the preference database could not be opened as it was");
    } else {
        Prefs::Bind(store.get());
        std::vector<int64_t> states = ReadPrefStates();
        Prefs::Bind(nullptr);
        for (size_t k = 0; k < states.size(); ++k) {
            if (!allowed(states[k]))
                problems.push_back("preference " + std::to_string(k) + " holds state " +
                                   std::to_string(states[k]));
            else if (k > 0 && states[k] > states[k - 1])
                problems.push_back("preference " + std::to_string(k) +
                                   " is newer than the one before");
        }
        if (fileState && states[0] > *fileState)
            problems.push_back("preferences are newer than the game-data file, written first");
    }
    if (problems.empty()) {
        std::printf("ok, state %lld acknowledged\n", static_cast<long long>(acked));
        return 0;
    }
    std::printf("acknowledged %lld:", static_cast<long long>(acked));
    for (const std::string& p : problems) std::printf(" %s;", p.c_str());
    std::printf("\n");
    return 1;
}

int CheckGame(const fs::path& dir) {
    std::vector<std::string> problems;
    Log::Capture log;
    auto store = OpenPrefs(dir);
    int gameLevel = 1, shownLevel = 1;
    if (!store || log.Count(platform::LogLevel::Error) > 0) {
        problems.push_back("the preference database could not be opened as it was");
    } else {
        gameLevel = store->GetInt("GameLevel", 1);
        shownLevel = store->GetInt("fakeLevel", 1);
        if (gameLevel != shownLevel)
            problems.push_back("GameLevel " + std::to_string(gameLevel) + " and fakeLevel " +
                               std::to_string(shownLevel) + " are apart");
    }
    store.reset();
    const fs::path file = dir / kFile;
    if (fs::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameDataJson::Result r = GameDataJson::Parse(text);
        if (!r.data)
            problems.push_back("the game-data file does not parse: " + r.error);
        else if (!r.dropped.empty())
            problems.push_back("the game-data file holds a value the game cannot use: " +
                               r.dropped.front());
    }
    if (problems.empty()) {
        std::printf("ok, level %d\n", gameLevel);
        return 0;
    }
    for (const std::string& p : problems) std::printf("%s; ", p.c_str());
    std::printf("\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    if (argc >= 3 && std::string(argv[1]) == "write")
        return Write(argv[2], argc >= 4 && std::string(argv[3]) == "--naive");
    if (argc == 3 && std::string(argv[1]) == "check") return Check(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "check-game") return CheckGame(argv[2]);
    std::fprintf(stderr,
                 "usage: crashtest_writer write DIR [--naive] | check DIR | check-game DIR\n");
    return 2;
}
