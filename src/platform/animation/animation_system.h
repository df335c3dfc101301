#pragma once
// Advances the animators of the active scene once per frame, in creation order, and delivers
// their events. Animators register themselves when added to an object and leave when removed;
// the list is walked by index, so no scene walk and no allocation happens in a steady frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Animator;
struct AnimationEvent;

class AnimationSystem {
public:
    AnimationSystem();
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// Every enabled animator on an active object advances on its clock (scaled `deltaTime` or
    /// `unscaledDeltaTime`), samples its pose, then its events are sent to its object. An
    /// animator added during this step first advances on the next frame.
    void Update(float deltaTime, float unscaledDeltaTime);
    void OnSceneUnloaded();

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    /// Animators registered now (enabled or not).
    size_t animatorCount() const { return animators_.size() - holes_; }

private:
    static int32_t& IndexOf(Animator& animator);
    void Compact();
    void Deliver(Animator& animator);

    std::vector<Animator*> animators_;  // creation order; nullptr holes until compacted
    size_t holes_ = 0;
    std::vector<const AnimationEvent*> events_;  // reused every frame
};

}  // namespace platform
