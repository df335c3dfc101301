#pragma once
// The analytics service: level started, completed and failed with a level number, and custom
// events with a name and an int. Each report is kept by an in-memory recorder (tests read and
// clear it) and, when a data folder is set, appended as one JSON line to analytics.jsonl there.
// Main thread only; a write failure logs once and the game goes on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnalyticsEventKind : uint8_t { LevelStarted, LevelCompleted, LevelFailed, Custom };

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Custom;
    /// The event name for custom events; the kind's name ("level_started", ...) otherwise.
    std::string name;
    /// The level number, or a custom event's value.
    int value = 0;
    int64_t frame = 0;
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class Analytics {
public:
    static void LevelStarted(int level);
    static void LevelCompleted(int level);
    static void LevelFailed(int level);
    static void CustomEvent(std::string_view name, int value);

    /// Reports since the last clear, oldest first (the newest 4096 are kept).
    static const std::vector<AnalyticsEvent>& recorded();
    static void ClearRecorded();
    /// The file reports are appended to: analytics.jsonl in the data folder, or "" without one.
    /// Once it reaches kRotateBytes it is renamed to analytics.jsonl.1 (replacing the one
    /// before) and a new file starts, so the reports never take more than twice that.
    static std::string filePath();
    static constexpr size_t kRotateBytes = size_t{1} << 20;
    /// Clears the recorder and the write-failure note (a freshly started engine).
    static void Reset();

    /// The JSON line written for an event (no newline).
    static std::string ToJsonLine(const AnalyticsEvent& event);
    static const char* KindName(AnalyticsEventKind kind);

private:
    static void Report(AnalyticsEventKind kind, std::string_view name, int value);
};

}  // namespace platform
