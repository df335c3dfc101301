#pragma once
// What a window frame costs: the interval between frames, the engine's step and the drawing
// (3D passes, UI and the swap), for the corner readout (--show-fps, F3) and the frame log
// (--frame-log).
#include <cstdio>
#include <string>

namespace app {

struct FrameTimes {
    /// Milliseconds since the previous frame began (what the player sees as the frame rate).
    double frameMs = 0;
    /// Milliseconds in Engine::Step.
    double stepMs = 0;
    /// Milliseconds from the end of the step to the end of the swap.
    double drawMs = 0;
    /// The process's CPU milliseconds over the same interval as frameMs, all threads
    /// together (a software renderer's own threads included): unlike the wall times it stays
    /// meaningful on a machine busy with other work.
    double cpuMs = 0;
};

/// What the 3D passes of a frame asked of the GL: mesh instances, draw calls and the vertices
/// they run through the vertex stage (every pass counted, the shadow pass included).
struct FrameWork {
    size_t instances = 0;
    float renderScale = 1;
    int drawCalls = 0;
    size_t vertices = 0;
};

/// Averages of the last half second, refreshed twice a second so that the readout can be read.
class FrameStats {
public:
    static constexpr double kWindowMs = 500;

    void Add(const FrameTimes& t);
    /// The last full half second's averages (zeros until one has passed).
    const FrameTimes& average() const { return average_; }
    /// Frames per second over that half second.
    double fps() const { return fps_; }
    /// The readout's two lines: "16.7 ms  60 fps" and "step 2.1 ms  draw 12.4 ms".
    std::string FirstLine() const;
    std::string SecondLine() const;

private:
    FrameTimes sum_;
    int frames_ = 0;
    FrameTimes average_;
    double fps_ = 0;
};

/// One line per frame: frame, step and draw milliseconds, the mesh instances drawn, the 3D
/// resolution scale, the CPU milliseconds, the draw calls and the vertices, after a header
/// line that starts with '#'.
class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog() { Close(); }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// Creates (or empties) the file; false (logged) when it cannot be written.
    bool Open(const std::string& path);
    void Write(const FrameTimes& t, const FrameWork& work);
    void Close();
    bool open() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
