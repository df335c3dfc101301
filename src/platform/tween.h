#pragma once
// Tweens move a transform (or any float) from its value at creation to a target over a
// duration, with an ease and a clock. A tween whose target is destroyed ends silently,
// without its completion callback.
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Transform;
class RectTransform;
class Component;

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

/// Which clock drives a tween: scaled game time (the default) or real time.
enum class Clock : uint8_t { Scaled, Unscaled };

/// Eased value of t in [0, 1].
float Evaluate(Ease ease, float t);

class TweenManager;

/// Names a running tween; setters return the handle so that calls chain.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetClock(Clock clock);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Ends the tween; with `complete` it jumps to the end and runs its callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint32_t id() const { return id_; }

private:
    friend class TweenManager;
    explicit TweenHandle(uint32_t id) : id_(id) {}
    uint32_t id_ = 0;
};

namespace Tween {
/// World position.
TweenHandle Move(Transform& t, vec3 to, float duration);
TweenHandle MoveX(Transform& t, float to, float duration);
TweenHandle MoveY(Transform& t, float to, float duration);
TweenHandle MoveZ(Transform& t, float to, float duration);
TweenHandle LocalMove(Transform& t, vec3 to, float duration);
/// Local scale.
TweenHandle Scale(Transform& t, vec3 to, float duration);
inline TweenHandle Scale(Transform& t, float to, float duration) {
    return Scale(t, vec3(to), duration);
}
inline TweenHandle LocalScale(Transform& t, vec3 to, float duration) {
    return Scale(t, to, duration);
}
/// Local rotation to Euler angles (degrees).
TweenHandle LocalRotate(Transform& t, vec3 eulerTo, float duration);
TweenHandle AnchorPos(RectTransform& t, vec2 to, float duration);
/// Any float: `set` receives the eased value from `from` to `to`; ends when `owner` dies.
TweenHandle Float(Component& owner, float from, float to, float duration,
                  std::function<void(float)> set);
/// Kills every tween on this transform (without callbacks).
void Kill(Transform& t);
}  // namespace Tween

/// Runs every tween of the active scene in the engine's tween step.
class TweenManager {
public:
    enum class Kind : uint8_t {
        Move,
        MoveX,
        MoveY,
        MoveZ,
        LocalMove,
        Scale,
        LocalRotate,
        Anchor,
        Float
    };

    /// Room for the tweens of a busy moment (a wave rising, a phase's boxes sinking, a burst
    /// of coins) from the start, so that none of them grows the list mid-play.
    static constexpr size_t kReserved = 512;
    TweenManager() { tweens_.reserve(kReserved); }

    TweenHandle Add(Kind kind, Object& target, vec3 from, vec3 to, float duration);
    void Update(float scaledDelta, float unscaledDelta);
    /// Ends every tween on `target` without callbacks.
    void KillTarget(Object& target);
    void Clear() { tweens_.clear(); }
    size_t activeCount() const { return tweens_.size(); }

private:
    friend class TweenHandle;
    friend TweenHandle Tween::Float(Component&, float, float, float, std::function<void(float)>);
    struct Data {
        uint32_t id;
        Kind kind;
        Ease ease;
        Clock clock;
        bool killed;
        Ref<Object> target;
        vec3 from, to;
        float duration, elapsed, delay;
        std::function<void()> onComplete;
        std::function<void(float)> setter;
    };
    Data* Find(uint32_t id);
    void Apply(Data& d, float eased);

    std::vector<Data> tweens_;
    uint32_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace platform
