/*
 * Sums frame times until they fill a window, then publishes averages that the readout lines
 * format; independently, the log writes each frame's raw values as a text row.
 */
#include "app/window/frame_stats.h"

#include "platform/log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace app {

void FrameStats::Add(const FrameTimes& t) {
    sum_.frameMs += t.frameMs;
    sum_.stepMs += t.stepMs;
    sum_.drawMs += t.drawMs;
    sum_.cpuMs += t.cpuMs;
    ++frames_;
    // Summed time closes the window, not a frame count: at 20 ms each, the 25th frame reaches 500,
    // giving 25 * 1000 / 500 = 50 fps.
    if (sum_.frameMs < kWindowMs) return;
    const double n = frames_;
    average_ = {sum_.frameMs / n, sum_.stepMs / n, sum_.drawMs / n, sum_.cpuMs / n};
    fps_ = n * 1000 / sum_.frameMs;
    sum_ = {};
    frames_ = 0;
}

std::string FrameStats::FirstLine() const {
    return fmt::format("{:.1f} ms  {:.0f} fps", average_.frameMs, fps_);
}

std::string FrameStats::SecondLine() const {
    return fmt::format("step {:.1f} ms  draw {:.1f} ms", average_.stepMs, average_.drawMs);
}

bool FrameLog::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        platform::Log::Error("frame log: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    std::fputs("# frame_ms step_ms draw_ms instances render_scale cpu_ms draw_calls vertices\n",
               file_);
    return true;
}

void FrameLog::Write(const FrameTimes& t, const FrameWork& work) {
    // Without an open file this does nothing, so callers can write unconditionally.
    if (!file_) return;
    // The values must keep the column order of the header written in Open.
    std::fprintf(file_, "%.3f %.3f %.3f %zu %.4g %.3f %d %zu\n", t.frameMs, t.stepMs, t.drawMs,
                 work.instances, work.renderScale, t.cpuMs, work.drawCalls, work.vertices);
}

void FrameLog::Close() {
    if (file_) std::fclose(file_);
    // Nulling makes a repeated Close harmless, including the destructor's.
    file_ = nullptr;
}

}  // namespace app
