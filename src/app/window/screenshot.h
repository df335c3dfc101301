#pragma once
// Reading back the frame and writing it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// An RGBA image, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// Pixel (x, y from the top) as 0xRRGGBBAA; 0 outside.
    uint32_t At(int x, int y) const;
};

/// The current GL read framebuffer (the back buffer before the swap), `width` × `height`.
Image ReadFramebuffer(int width, int height);
/// Writes `image` as a PNG; false (logged) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace app
