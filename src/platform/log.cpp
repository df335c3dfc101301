/*
 * Hands each line to the live captures first and then prints it to stderr, if the quiet switch and
 * the print level let it through. A capture joins the shared list when constructed and leaves it
 * when destroyed.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
// A static inside the function is built on first use, so a capture made during static
// initialisation finds the list ready.
std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> c;
    return c;
}
LogLevel g_printLevel = LogLevel::Info;
bool g_quiet = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (Capture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    if (g_quiet || level < g_printLevel) return;
    // Indexed by the value of the level, so the order must match LogLevel.
    static const char* tags[] = {"info", "warning", "error"};
    // The view need not end in a null character, so its size is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", tags[static_cast<int>(level)],
                 static_cast<int>(text.size()), text.data());
}

void Log::SetPrintLevel(LogLevel level) {
    g_printLevel = level;
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

Log::Capture::Capture() {
    Captures().push_back(this);
}
Log::Capture::~Capture() {
    auto& c = Captures();
    // Searches by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool Log::Capture::Contains(LogLevel level, std::string_view needle) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(needle) != std::string::npos;
    });
}

bool Log::Capture::Contains(std::string_view needle) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(needle) != std::string::npos; });
}

int Log::Capture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace platform
