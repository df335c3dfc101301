#pragma once
// Sound data: mono float samples at 44.1 kHz. Clips are immutable and shared between sources
// (and with the audio backend, which may keep one alive while it plays).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    /// Samples outside [-1, 1] are clipped; non-finite ones become 0.
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t sampleCount() const { return samples_.size(); }
    /// Samples per second.
    int frequency() const { return kSampleRate; }
    /// Seconds.
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

private:
    std::string name_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
