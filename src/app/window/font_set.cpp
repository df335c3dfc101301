/*
 * Finds a font file, bakes it into the atlas at each fixed size, and picks a baked size for a
 * wanted text height. Load has to run before Pick can return one of these fonts.
 */
#include "app/window/font_set.h"

#include "platform/log.h"

#include <filesystem>

namespace app {

std::string FontSet::Locate(const std::string& executableFolder) {
    std::error_code ec;
    if (!executableFolder.empty()) {
        const std::filesystem::path own = std::filesystem::path(executableFolder) / kInstalledPath;
        // The error code overload reports a missing file as false instead of throwing.
        if (std::filesystem::is_regular_file(own, ec)) return own.lexically_normal().string();
    }
    return kDefaultPath;
}

void FontSet::Load(ImFontAtlas& atlas, const std::string& path) {
    std::error_code ec;
    fromFile_ = std::filesystem::exists(path, ec);
    if (!fromFile_) platform::Log::Warning("ui: font {} not found, using the built-in font", path);
    // First and last code point pairs, ended by 0; static because the atlas keeps the pointer
    // until it is built.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2190, 0x2193, 0x2022, 0x2022, 0};
    for (size_t i = 0; i < kSizes.size(); ++i) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        if (fromFile_) {
            fonts_[i] = atlas.AddFontFromFileTTF(path.c_str(), kSizes[i], &config, kRanges);
        } else {
            config.SizePixels = kSizes[i];
            fonts_[i] = atlas.AddFontDefault(&config);
        }
        if (!fonts_[i]) fonts_[i] = atlas.AddFontDefault();
    }
}

float FontSet::CapRatio(const ImFont& font) {
    const ImFontGlyph* h = font.FindGlyphNoFallback('H');
    return h && h->Y1 > h->Y0 && font.FontSize > 0 ? (h->Y1 - h->Y0) / font.FontSize : 0.63f;
}

ImFont* FontSet::Pick(float pixels) const {
    // Allows 5% of enlargement: 35 pixels needs 33.25, so size 34 serves. Above the largest size,
    // the last font is used.
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= pixels * 0.95f && fonts_[i]) return fonts_[i];
    return fonts_.back() ? fonts_.back() : ImGui::GetFont();
}

}  // namespace app
