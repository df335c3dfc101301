#pragma once
// A recorded attempt: what it started from (the run's seed and the attempt's, the scene, the
// screen, the stored preferences and the game-data file), the player's input of every frame,
// and a fingerprint of the game every second. Played back on a fresh engine it is the same
// game again, frame by frame; the fingerprints tell where a build that plays differently
// parts from it.
//
// The file: the magic "LWREPLAY", a format version, the start as a JSON block, the frames
// (each one's changes against the frame before; a run of unchanged frames as one count), the
// fingerprints, and a CRC-32 of everything before it. All numbers little-endian.
#include "platform/input.h"
#include "platform/prefs/pref_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::sim {

/// The player's input of one frame, as the engine is about to read it.
struct InputFrame {
    platform::vec2 pointer{0};
    /// Bit b: pointer button b is held.
    uint8_t buttons = 0;
    platform::vec2 stick{0};
    /// Bit k: the key with value k is held.
    uint64_t keys = 0;

    bool operator==(const InputFrame&) const = default;
};

InputFrame CaptureInput(const platform::InputState& input);

/// Plays recorded frames into an input state through the calls a driver makes (a position
/// set when it moved, a press or a release when a button or key changed, the stick), so that
/// the edges and the pointer movement come out as they did when it was recorded.
class InputPlayback {
public:
    explicit InputPlayback(const std::vector<InputFrame>& frames) : frames_(frames) {}
    /// Fills `input` with the next frame; false once every frame has been played.
    bool Next(platform::InputState& input);
    /// Frames played so far.
    size_t played() const { return next_; }

private:
    const std::vector<InputFrame>& frames_;
    size_t next_ = 0;
    InputFrame last_;
};

struct Replay {
    /// The format this build writes and reads.
    static constexpr uint32_t kVersion = 1;
    /// A fingerprint is kept after every this many frames.
    static constexpr size_t kCheckpointFrames = 60;

    uint64_t runSeed = 0;
    int attempt = 0;
    /// The seed of the attempt's engine.
    uint64_t engineSeed = 0;
    int scene = 1;
    int screenWidth = 0, screenHeight = 0;
    /// Seconds of one frame.
    float frameSeconds = 1.f / 60.f;
    /// The preference store when the attempt began.
    std::vector<platform::PrefEntry> prefs;
    /// The game-data file when the attempt began; none when there was none.
    std::optional<std::string> gameData;
    /// The attempt's report as it was recorded (the JSON line).
    std::string report;
    std::vector<InputFrame> frames;
    /// FrameHash after frames kCheckpointFrames, 2 × kCheckpointFrames, ...
    std::vector<uint32_t> checkpoints;
};

struct ReplayRead {
    std::optional<Replay> replay;
    /// Why there is none: not a replay, another format version, damaged.
    std::string error;
};

std::string EncodeReplay(const Replay& replay);
ReplayRead DecodeReplay(std::string_view bytes);
/// Writes the file (through a temp file renamed over it); false with the reason.
bool WriteReplay(const Replay& replay, const std::string& path, std::string& error);
ReplayRead ReadReplay(const std::string& path);

/// The CRC-32 (IEEE, as zip and PNG use it) of `bytes`.
uint32_t Crc32(std::string_view bytes);

}  // namespace app::sim
