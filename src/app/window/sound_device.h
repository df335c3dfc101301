#pragma once
// The audio device through SDL2_mixer. When no device opens (no sound card, a dummy driver
// that refuses) the game goes on silent: every call becomes a no-op.
#include <string>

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

private:
    bool open_ = false;
    bool initialisedSubsystem_ = false;
    std::string driver_;
    int frequency_ = kFrequency;
};

}  // namespace app
