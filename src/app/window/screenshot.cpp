/*
 * Copies the current GL framebuffer into a top-down RGBA image and saves such an image as a PNG.
 * ReadFramebuffer sizes the buffer to width × height × 4 bytes, and both At and WritePng rely on
 * that size without checking it.
 */
#include "app/window/screenshot.h"

#include "app/window/gl.h"
#include "platform/log.h"

#include <stb_image_write.h>

#include <algorithm>

namespace app {

uint32_t Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

Image ReadFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> bottomUp(img.rgba.size());
    // A larger alignment left set elsewhere, such as 8, would pad rows of odd width and overrun
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL delivers the bottom row first, so the copy flips the rows: at height 3, row 0 comes from
    // row 2.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[(height - 1 - y) * row], row, &img.rgba[y * row]);
    // The window is opaque whatever alpha the UI left behind.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) {
        platform::Log::Error("screenshot: nothing to write to {}", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        platform::Log::Error("screenshot: cannot write {}", path);
        return false;
    }
    platform::Log::Info("screenshot: wrote {} ({}x{})", path, image.width, image.height);
    return true;
}

}  // namespace app
