/*
 * Advances one backend per frame and tracks the sources that may hold voices on it. A source's
 * back pointer is set while it is listed and cleared when it leaves, by detach, destruction or
 * scene unload, so it does not call a system that has let it go. Removals can leave holes in the
 * list, which Update compacts.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/registry_list.h"
#include "platform/time.h"

namespace platform {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    OnSceneUnloaded();
    backend_.reset();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Voices are released while the old backend and generation still stand; after the increment,
    // ReleaseVoice would skip them.
    for (AudioSource* s : sources_)
        if (s) s->ReleaseVoice();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    ++generation_;
}

void AudioSystem::Update() {
    backend_->Update(Time::unscaledDeltaTime());
    // With 40 entries, 20 holes are left alone and 21 trigger compaction.
    if (holes_ > 16 && holes_ * 2 > sources_.size()) {
        detail::CompactOrdered(sources_, IndexOf);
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

int32_t& AudioSystem::IndexOf(AudioSource& s) {
    return s.systemIndex_;
}

void AudioSystem::Register(AudioSource& s) {
    if (s.system_ == this) return;
    if (s.system_) s.system_->Unregister(s);
    s.system_ = this;
    detail::OrderedAdd(sources_, s, IndexOf);
}

void AudioSystem::Unregister(AudioSource& s) {
    if (s.system_ != this) return;
    // Comes before system_ is cleared, because ReleaseVoice reaches the backend through it.
    s.ReleaseVoice();
    if (detail::OrderedRemove(sources_, s, IndexOf)) ++holes_;
    s.system_ = nullptr;
}

}  // namespace platform
