#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"
#include "platform/log.h"
#include "platform/registry_list.h"
#include "platform/scene_object.h"

namespace platform {

AnimationSystem::AnimationSystem() {
    events_.reserve(16);
}

AnimationSystem::~AnimationSystem() {
    OnSceneUnloaded();
}

int32_t& AnimationSystem::IndexOf(Animator& a) {
    return a.systemIndex_;
}

void AnimationSystem::Register(Animator& a) {
    if (a.system_ == this) return;
    if (a.system_) a.system_->Unregister(a);
    a.system_ = this;
    detail::OrderedAdd(animators_, a, IndexOf);
}

void AnimationSystem::Unregister(Animator& a) {
    if (a.system_ != this) return;
    if (detail::OrderedRemove(animators_, a, IndexOf)) ++holes_;
    a.system_ = nullptr;
}

void AnimationSystem::Compact() {
    detail::CompactOrdered(animators_, IndexOf);
    holes_ = 0;
}

void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a || a->destroyQueued() || !a->controller_) continue;
        if (!a->isActiveAndEnabled()) {
            // Bound ahead, in the frame it was made: coming on later (a popup, a pooled object)
            // allocates nothing.
            if (!a->bound_) a->Prepare();
            continue;
        }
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
