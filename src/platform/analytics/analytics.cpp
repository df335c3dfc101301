/*
 * Records game events twice: as one JSON line each in a file under the persistent data path, and
 * in a bounded in-memory list. The level and custom calls all go through Report, which writes to
 * the file first and then stores the event, so a failed write still leaves it in memory. The list
 * and the write-warning flag share one static state, which Reset replaces as a whole.
 */
#include "platform/analytics/analytics.h"

#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/time.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {
constexpr size_t kMaxRecorded = 4096;
constexpr const char* kFileName = "analytics.jsonl";

struct AnalyticsState {
    std::vector<AnalyticsEvent> recorded;
    bool warnedWrite = false;
};
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// Logs the first write failure only; later ones stay silent until Reset clears the flag, so a full
// disk does not log a line per event.
void WarnOnce(const std::string& path, std::string_view why) {
    AnalyticsState& s = State();
    if (s.warnedWrite) return;
    s.warnedWrite = true;
    Log::Warning("Analytics: cannot append to {} ({}); reports stay in memory", path, why);
}

void Append(const AnalyticsEvent& e) {
    const std::string path = Analytics::filePath();
    // Without a data folder there is no file, and the event is kept in memory without a warning.
    if (path.empty()) return;
    Files::NoteChange();
    std::error_code ec;
    // The error code is ignored because a folder that could not be made shows up as a failed open
    // just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Never through a link: the reports go into the data folder or nowhere.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return WarnOnce(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return WarnOnce(path, "not a regular file");
    }
    // The size is checked before the write, so a file may pass the limit by part of one line. The
    // rename replaces any earlier ".1" file, which leaves at most one older file.
    if (static_cast<uint64_t>(st.st_size) >= Analytics::kRotateBytes) {
        ::close(fd);
        const std::string older = path + ".1";
        if (::rename(path.c_str(), older.c_str()) != 0) return WarnOnce(path, std::strerror(errno));
        // O_EXCL makes the open fail if something has reappeared at the path since the rename.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0644);
        if (fd < 0) return WarnOnce(path, std::strerror(errno));
    }
    const std::string line = Analytics::ToJsonLine(e) + "\n";
    const ssize_t n = ::write(fd, line.data(), line.size());
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(line.size()))
        WarnOnce(path, n < 0 ? std::strerror(err) : "a short write");
}
}  // namespace

const char* Analytics::KindName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::LevelStarted:
            return "level_started";
        case AnalyticsEventKind::LevelCompleted:
            return "level_completed";
        case AnalyticsEventKind::LevelFailed:
            return "level_failed";
        case AnalyticsEventKind::Custom:
            return "custom";
    }
    return "custom";
}

// Level events carry their number as "level" and leave out the name: LevelStarted(3) at frame 120
// gives {"event":"level_started","level":3,"frame":120}. Line breaks inside a name are escaped, so
// each event stays on one line.
std::string Analytics::ToJsonLine(const AnalyticsEvent& e) {
    nlohmann::ordered_json j;
    j["event"] = KindName(e.kind);
    if (e.kind == AnalyticsEventKind::Custom) {
        j["name"] = e.name;
        j["value"] = e.value;
    } else {
        j["level"] = e.value;
    }
    j["frame"] = e.frame;
    // names come from game code: invalid UTF-8 is replaced rather than thrown on
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Analytics::filePath() {
    const std::string& dir = Application::persistentDataPath();
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / kFileName).string();
}

void Analytics::Report(AnalyticsEventKind kind, std::string_view name, int value) {
    AnalyticsEvent e{kind, std::string(name), value, Time::frameCount()};
    Append(e);
    auto& recorded = State().recorded;
    // At 4096 events the oldest is dropped before the new one is added.
    if (recorded.size() >= kMaxRecorded) recorded.erase(recorded.begin());
    recorded.push_back(std::move(e));
}

void Analytics::LevelStarted(int level) {
    Report(AnalyticsEventKind::LevelStarted, KindName(AnalyticsEventKind::LevelStarted), level);
}
void Analytics::LevelCompleted(int level) {
    Report(AnalyticsEventKind::LevelCompleted, KindName(AnalyticsEventKind::LevelCompleted), level);
}
void Analytics::LevelFailed(int level) {
    Report(AnalyticsEventKind::LevelFailed, KindName(AnalyticsEventKind::LevelFailed), level);
}
void Analytics::CustomEvent(std::string_view name, int value) {
    if (name.empty()) {
        Log::Warning("Analytics: a custom event without a name was dropped");
        return;
    }
    Report(AnalyticsEventKind::Custom, name, value);
}

// Refers to the live list, so a later report or clear can invalidate references to its elements.
const std::vector<AnalyticsEvent>& Analytics::recorded() {
    return State().recorded;
}
void Analytics::ClearRecorded() {
    State().recorded.clear();
}
void Analytics::Reset() {
    State() = AnalyticsState{};
}

}  // namespace platform
