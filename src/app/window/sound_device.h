#pragma once
// The audio device through SDL2_mixer. When no device opens (no sound card, a dummy driver
// that refuses) the game goes on silent: every call becomes a no-op.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace app {

class SoundDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;

    SoundDevice() = default;
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// Opens the device; logs what it got or why it stays silent. Returns open().
    bool Open();
    void Close();
    bool open() const { return open_; }
    /// The driver in use ("pulseaudio", "dummy", ...), empty when silent.
    const std::string& driver() const { return driver_; }
    int frequency() const { return frequency_; }

    /// Plays mono float samples recorded at `sampleRate` on a free channel: `volume` in [0, 1],
    /// `pitch` as a playback-rate factor (by resampling: 2 is an octave up and half as long),
    /// `loop` until stopped. The channel, or -1 when silent or every channel is busy.
    int Play(const float* samples, size_t count, int sampleRate, float volume, float pitch,
             bool loop);
    void Stop(int channel);
    bool Playing(int channel) const;
    void SetVolume(int channel, float volume);

    /// Mono float samples to interleaved 16-bit stereo at `outRate`, sped up by `pitch`
    /// (clamped to [0.05, 8]) with linear interpolation.
    static std::vector<int16_t> Resample(const float* samples, size_t count, int inRate,
                                         int outRate, float pitch);

private:
    bool open_ = false;
    bool initialisedSubsystem_ = false;
    std::string driver_;
    int frequency_ = kFrequency;
    // SDL_mixer plays straight from these buffers: a channel's buffer and chunk are replaced
    // only after the channel is halted.
    std::array<std::vector<int16_t>, kChannels> buffers_;
    std::array<Mix_Chunk*, kChannels> chunks_{};
};

}  // namespace app
