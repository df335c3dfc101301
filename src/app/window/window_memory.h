#pragma once
// The window's size and place on the desktop, remembered in the data folder between runs
// ("window.json"). A missing file is the first run; a damaged one is logged and ignored.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct WindowPlace {
    int width = 540, height = 960;
    /// The top-left corner on the desktop; none when it was not known.
    std::optional<int> x, y;
};

class WindowMemory {
public:
    static constexpr const char* kFileName = "window.json";

    /// The place stored in `folder`; none (a warning logged when the file is damaged) when
    /// there is none to use.
    static std::optional<WindowPlace> Load(const std::filesystem::path& folder);
    /// Stores `place` in `folder`; a failure is logged.
    static void Save(const std::filesystem::path& folder, const WindowPlace& place);

    /// The text of a file, or none with the reason in `why`: sides of 64 to 8192 pixels and a
    /// position within ±100000 are kept, anything else refuses the whole file.
    static std::optional<WindowPlace> Parse(const std::string& text, std::string* why);
    static std::string Format(const WindowPlace& place);
};

}  // namespace app
