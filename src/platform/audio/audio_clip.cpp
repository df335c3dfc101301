/*
 * Bounds the samples once, on construction; finiteness is tested first because std::clamp lets NaN
 * through.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
}

}  // namespace platform
