#include "platform/analytics/analytics.h"

#include "platform/log.h"
#include "platform/time.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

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

void Append(const AnalyticsEvent& e) {
    const std::string path = Analytics::filePath();
    if (path.empty()) return;
    AnalyticsState& s = State();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << Analytics::ToJsonLine(e) << '\n';
    out.flush();
    if (!out && !s.warnedWrite) {
        s.warnedWrite = true;
        Log::Warning("Analytics: cannot append to {}; reports stay in memory", path);
    }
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
