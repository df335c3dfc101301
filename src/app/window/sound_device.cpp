/*
 * Plays mono float sounds by converting each to 16-bit stereo at the device's rate and handing the
 * buffer to an SDL_mixer channel. Open must succeed before Play does anything; until then, and
 * after Close, the channel calls return at once. A channel number from Play is just an index and
 * is reused once its sound has ended, so one kept too long may refer to a later sound.
 */
#include "app/window/sound_device.h"

#include "platform/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace app {

SoundDevice::~SoundDevice() {
    Close();
}

bool SoundDevice::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warning("audio: no audio subsystem ({}); playing silent", SDL_GetError());
        return false;
    }
    // Set before the device is opened, so that Close in the failure path below also releases the
    // subsystem.
    initialisedSubsystem_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        platform::Log::Warning("audio: no device ({}); playing silent", Mix_GetError());
        Close();
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate than the one asked for, and Play resamples to the rate
    // found here.
    Mix_QuerySpec(&freq, &format, &channels);
    Mix_AllocateChannels(kChannels);
    frequency_ = freq > 0 ? freq : kFrequency;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "unknown";
    open_ = true;
    platform::Log::Info("audio: {} at {} Hz, {} channels", driver_, frequency_, channels);
    return true;
}

void SoundDevice::Close() {
    if (open_) {
        // The mixer must stop reading the buffers before they are freed.
        Mix_HaltChannel(-1);
        for (int c = 0; c < kChannels; ++c) {
            if (chunks_[c]) Mix_FreeChunk(chunks_[c]);
            chunks_[c] = nullptr;
            buffers_[c].clear();
        }
        Mix_CloseAudio();
        open_ = false;
    }
    if (initialisedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
    }
    driver_.clear();
}

std::vector<int16_t> SoundDevice::Resample(const float* in, size_t count, int inRate, int outRate,
                                           float pitch) {
    std::vector<int16_t> out;
    if (!in || count == 0 || inRate <= 0 || outRate <= 0) return out;
    // Written as a negation so that NaN also falls back to 1.
    if (!(pitch > 0)) pitch = 1;
    pitch = std::clamp(pitch, 0.05f, 8.f);
    const double step = static_cast<double>(inRate) * pitch / outRate;
    // Counts the positions up to the last sample: 5 samples at step 2 give 4 / 2 + 1 = 3 frames,
    // at 0, 2 and 4.
    const size_t frames = static_cast<size_t>(std::floor((count - 1) / step)) + 1;
    out.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        double pos = i * step;
        size_t k = static_cast<size_t>(pos);
        float frac = static_cast<float>(pos - k);
        // The clamp repeats the last sample where there is no next one to blend with.
        float a = in[std::min(k, count - 1)], b = in[std::min(k + 1, count - 1)];
        float v = std::clamp(a + (b - a) * frac, -1.f, 1.f);
        int16_t sample = static_cast<int16_t>(std::lround(v * 32767.f));
        out[2 * i] = out[2 * i + 1] = sample;
    }
    return out;
}

int SoundDevice::Play(const float* samples, size_t count, int sampleRate, float volume, float pitch,
                      bool loop) {
    if (!open_ || !samples || count == 0) return -1;
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0) return -1;
    Mix_HaltChannel(channel);
    if (chunks_[channel]) Mix_FreeChunk(chunks_[channel]);
    chunks_[channel] = nullptr;
    buffers_[channel] = Resample(samples, count, sampleRate, frequency_, pitch);
    std::vector<int16_t>& pcm = buffers_[channel];
    if (pcm.empty()) return -1;
    // The chunk points into buffers_ without copying, and the length is in bytes: 3 stereo frames
    // are 12.
    chunks_[channel] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                                         static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
    if (!chunks_[channel]) return -1;
    // A channel keeps its volume between sounds, so it is set before playback starts.
    SetVolume(channel, volume);
    if (Mix_PlayChannel(channel, chunks_[channel], loop ? -1 : 0) < 0) {
        platform::Log::Warning("audio: cannot play on channel {}: {}", channel, Mix_GetError());
        return -1;
    }
    return channel;
}

void SoundDevice::Stop(int channel) {
    if (open_ && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
}

bool SoundDevice::Playing(int channel) const {
    return open_ && channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

void SoundDevice::SetVolume(int channel, float volume) {
    if (!open_ || channel < 0 || channel >= kChannels) return;
    // Catches NaN as well as negative volumes.
    if (!(volume >= 0)) volume = 0;
    Mix_Volume(channel, static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME)));
}

}  // namespace app
