#pragma once
// The UI font (DejaVu Sans Bold) baked into Dear ImGui's atlas at several pixel sizes; text of
// any size is drawn from the nearest baked size at or above it, so it stays crisp.
#include <imgui.h>

#include <array>
#include <string>

namespace app {

class FontSet {
public:
    static constexpr std::array<float, 6> kSizes = {16, 24, 34, 48, 68, 96};
    static constexpr const char* kDefaultPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Where an installed game keeps its font, relative to the folder of the executable.
    static constexpr const char* kInstalledPath = "../share/lootwave/fonts/DejaVuSans-Bold.ttf";

    /// The font to load: the installed game's own (beside `executableFolder`), else the
    /// system's DejaVu Sans Bold.
    static std::string Locate(const std::string& executableFolder);

    /// Adds the sizes to `atlas` (before it is built). A missing file logs a warning and falls
    /// back to ImGui's own font, so text still shows.
    void Load(ImFontAtlas& atlas, const std::string& path = kDefaultPath);
    /// The font to draw text `pixels` high with.
    ImFont* Pick(float pixels) const;
    bool fromFile() const { return fromFile_; }
    /// Height of the capitals over the font size (about 0.63 for DejaVu Sans Bold); needs the
    /// atlas built.
    static float CapRatio(const ImFont& font);

private:
    std::array<ImFont*, kSizes.size()> fonts_{};
    bool fromFile_ = false;
};

}  // namespace app
