#pragma once
// The engine's diagnostic log. Lines go to stderr; tests capture them with Log::Capture.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// Lines below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    /// Turns printing off altogether (captures still see every line).
    static void SetQuiet(bool quiet);

    /// Records every line written while it lives; captures nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& lines() const { return lines_; }
        /// True when a line of that level contains `needle`.
        bool Contains(LogLevel level, std::string_view needle) const;
        bool Contains(std::string_view needle) const;
        int Count(LogLevel level) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> lines_;
    };
};

}  // namespace platform
