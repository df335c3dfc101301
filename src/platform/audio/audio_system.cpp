#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/time.h"

namespace platform {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    OnSceneUnloaded();
    backend_.reset();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (AudioSource* s : sources_)
        if (s) s->ReleaseVoice();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    ++generation_;
}

void AudioSystem::Update() {
    backend_->Update(Time::unscaledDeltaTime());
    if (holes_ > 16 && holes_ * 2 > sources_.size()) {
        size_t w = 0;
        for (AudioSource* s : sources_)
            if (s) {
                s->systemIndex_ = static_cast<int32_t>(w);
                sources_[w++] = s;
            }
        sources_.resize(w);
        holes_ = 0;
    }
}

void AudioSystem::OnSceneUnloaded() {
    for (AudioSource* s : sources_)
        if (s) {
            s->ReleaseVoice();
            s->system_ = nullptr;
            s->systemIndex_ = -1;
        }
    sources_.clear();
    holes_ = 0;
}

void AudioSystem::Register(AudioSource& s) {
    if (s.system_ == this) return;
    if (s.system_) s.system_->Unregister(s);
    s.system_ = this;
    s.systemIndex_ = static_cast<int32_t>(sources_.size());
    sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
    if (s.system_ != this) return;
    s.ReleaseVoice();
    if (s.systemIndex_ >= 0 && s.systemIndex_ < static_cast<int32_t>(sources_.size()) &&
        sources_[s.systemIndex_] == &s) {
        sources_[s.systemIndex_] = nullptr;
        ++holes_;
    }
    s.system_ = nullptr;
    s.systemIndex_ = -1;
}

}  // namespace platform
