#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace platform {

AnimationSystem::AnimationSystem() {
    events_.reserve(16);
}

AnimationSystem::~AnimationSystem() {
    OnSceneUnloaded();
}

void AnimationSystem::Register(Animator& a) {
    if (a.system_ == this) return;
    if (a.system_) a.system_->Unregister(a);
    a.system_ = this;
    a.systemIndex_ = static_cast<int32_t>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::Unregister(Animator& a) {
    if (a.system_ != this) return;
    if (a.systemIndex_ >= 0 && a.systemIndex_ < static_cast<int32_t>(animators_.size()) &&
        animators_[a.systemIndex_] == &a) {
        animators_[a.systemIndex_] = nullptr;
        ++holes_;
    }
    a.system_ = nullptr;
    a.systemIndex_ = -1;
}

void AnimationSystem::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < animators_.size(); ++r) {
        Animator* a = animators_[r];
        if (!a) continue;
        a->systemIndex_ = static_cast<int32_t>(w);
        animators_[w++] = a;
    }
    animators_.resize(w);
    holes_ = 0;
}

void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a || a->destroyQueued() || !a->isActiveAndEnabled() || !a->controller_) continue;
        float dt =
            a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
        dt *= a->speed > 0 ? a->speed : 0.f;
        events_.clear();
        a->Advance(dt, events_);
        if (!events_.empty()) Deliver(*a);
    }
    if (holes_ > 0) Compact();
}

void AnimationSystem::Deliver(Animator& animator) {
    // Handlers may destroy, disable or re-drive the animator, or destroy its object: each
    // event is checked against a fresh look-up, and the events stop once the clip they belong
    // to is no longer what plays. The controller copy keeps the clips (and the event names
    // pointed to) alive meanwhile.
    const AnimatorControllerPtr keep = animator.controller_;
    const Ref<Animator> ref(&animator);
    const uint32_t generation = animator.playGeneration_;
    for (size_t k = 0; k < events_.size(); ++k) {
        Animator* a = ref.get();
        if (!a || a->destroyQueued() || !a->isActiveAndEnabled() || a->controller_ != keep ||
            a->playGeneration_ != generation || keep->revision() != a->stateRevision_)
            return;
        const AnimationEvent& e = *events_[k];
        if (!a->sceneObject().SendMessage(e.functionName) &&
            a->FirstWarning("event", e.functionName))
            Log::Warning("Animator on '{}': animation event '{}' has no handler on its object",
                         a->name(), e.functionName);
    }
}

void AnimationSystem::OnSceneUnloaded() {
    for (Animator* a : animators_)
        if (a) {
            a->system_ = nullptr;
            a->systemIndex_ = -1;
        }
    animators_.clear();
    holes_ = 0;
}

}  // namespace platform
