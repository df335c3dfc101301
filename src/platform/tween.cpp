/*
 * Animates transforms and plain floats by easing from a recorded start value to a target value
 * over time. The functions in Tween add an entry to the current engine's TweenManager and return a
 * handle that refers to it by id, so later calls on an ended tween find nothing and do nothing.
 * Update advances the entries on scaled or unscaled time, applies the eased values and runs
 * completion callbacks. Ending a tween only flags it; flagged entries are erased at the end of
 * Update, so indices hold while callbacks run.
 */
#include "platform/tween.h"

#include "platform/engine.h"
#include "platform/transform.h"

#include <cmath>

namespace platform {

float Evaluate(Ease e, float t) {
    // Only the input is limited to 0..1. The Back and Elastic curves leave that range on purpose:
    // OutBack at 0.5 gives about 1.088, so setters must accept overshoot.
    t = Clamp01(t);
    constexpr float pi = 3.14159265358979f;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                // Each later bounce is the same parabola, centred on its own middle and raised so
                // that its ends touch 1. At t = 1 / 2.75 this arc gives 0.25 + 0.75 = 1, which
                // meets the end of the first.
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // The ends are returned exactly, since the formula would finish at about 1.0005
            // instead of 1.
            if (t == 0 || t == 1) return t;
            constexpr float c4 = (2 * pi) / 3;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    return t;
}

namespace {
TweenManager& Manager() {
    return Engine::current().tweens();
}
}  // namespace

TweenManager::Data* TweenManager::Find(uint32_t id) {
    if (id == 0) return nullptr;
    // Searches from the newest entry because the chained setters usually follow right after Add.
    // The pointer refers into tweens_, so use it before anything adds or removes a tween.
    for (size_t i = tweens_.size(); i-- > 0;)
        if (tweens_[i].id == id) return tweens_[i].killed ? nullptr : &tweens_[i];
    return nullptr;
}

TweenHandle TweenManager::Add(Kind kind, Object& target, vec3 from, vec3 to, float duration) {
    Data d{};
    d.id = nextId_++;
    d.kind = kind;
    d.ease = Ease::OutQuad;
    d.clock = Clock::Scaled;
    d.target = Ref<Object>(&target);
    d.from = from;
    d.to = to;
    d.duration = duration;
    tweens_.push_back(std::move(d));
    // Nothing is applied yet: the target keeps its value until an Update gets past any delay.
    return TweenHandle(tweens_.back().id);
}

void TweenManager::KillTarget(Object& target) {
    // Ends the target's tweens where they stand, without their completion callbacks.
    for (auto& d : tweens_)
        if (d.target.get() == &target) d.killed = true;
}

void TweenManager::Apply(Data& d, float e) {
    Object* o = d.target.get();
    if (!o) return;
    vec3 v = d.from + (d.to - d.from) * e;
    // Must come before the cast below: the owner of a Float tween may be any component, while the
    // other kinds are added with a Transform.
    if (d.kind == Kind::Float) {
        if (d.setter) d.setter(v.x);
        return;
    }
    auto* t = static_cast<Transform*>(o);
    switch (d.kind) {
        case Kind::Move:
            t->SetPosition(v);
            break;
        case Kind::MoveX: {
            // The other axes are read afresh on each step, so MoveX, MoveY and MoveZ can run on
            // one transform together. Their single value travels in v.x whatever the axis.
            vec3 p = t->position();
            p.x = v.x;
            t->SetPosition(p);
            break;
        }
        case Kind::MoveY: {
            vec3 p = t->position();
            p.y = v.x;
            t->SetPosition(p);
            break;
        }
        case Kind::MoveZ: {
            vec3 p = t->position();
            p.z = v.x;
            t->SetPosition(p);
            break;
        }
        case Kind::LocalMove:
            t->SetLocalPosition(v);
            break;
        case Kind::Scale:
            t->SetLocalScale(v);
            break;
        case Kind::LocalRotate:
            // The angles are blended one by one, not along the shortest turn: from 350 to 10
            // degrees the halfway point is 180.
            t->SetLocalRotation(Euler(v));
            break;
        case Kind::Anchor:
            static_cast<RectTransform*>(t)->SetAnchoredPosition(vec2(v));
            break;
        case Kind::Float:
            break;
    }
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    updating_ = true;
    // The count is fixed up front, so tweens added by a callback start with the next Update.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        Data& d = tweens_[i];
        if (d.killed) continue;
        if (!d.target) {
            d.killed = true;  // target destroyed: end silently
            continue;
        }
        float dt = d.clock == Clock::Scaled ? scaledDelta : unscaledDelta;
        if (d.delay > 0) {
            d.delay -= dt;
            if (d.delay > 0) continue;
            // Time left over from the delay counts toward the tween: a delay of 0.1 and a step of
            // 0.25 start it with 0.15 elapsed.
            dt = -d.delay;
            d.delay = 0;
        }
        d.elapsed += dt;
        // A duration of zero or less finishes on the first step and avoids the division.
        float t = d.duration <= 0 ? 1.f : std::min(d.elapsed / d.duration, 1.f);
        Apply(d, Evaluate(d.ease, t));
        if (t >= 1.f) {
            // Indexed again instead of using d, since a setter run by Apply may have added tweens
            // and moved the storage. Flagging before the callback makes the handle inactive by the
            // time it runs.
            tweens_[i].killed = true;
            if (tweens_[i].onComplete && tweens_[i].target) {
                // Moved out so that the running function does not live in a list that it may grow.
                auto fn = std::move(tweens_[i].onComplete);
                fn();  // may add tweens: `d` is not used after this
            }
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const Data& d) { return d.killed; });
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* d = Manager().Find(id_)) d->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetClock(Clock clock) {
    if (auto* d = Manager().Find(id_)) d->clock = clock;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* d = Manager().Find(id_)) d->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* d = Manager().Find(id_)) d->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    auto* d = Manager().Find(id_);
    if (!d) return;
    // Completing jumps to the end value, skipping any delay, and then runs the callback. Without
    // it the target stays where it is and the callback is dropped.
    if (complete) {
        Manager().Apply(*d, Evaluate(d->ease, 1));
        d->killed = true;
        if (d->onComplete && d->target) {
            auto fn = std::move(d->onComplete);
            fn();
        }
    } else {
        d->killed = true;
    }
}
bool TweenHandle::IsActive() const {
    // Uses the lookup that may return null, so a handle can be asked even when there is no current
    // engine.
    Engine* e = Engine::currentOrNull();
    return e && e->tweens().Find(id_) != nullptr;
}

namespace Tween {
using K = TweenManager::Kind;
TweenHandle Move(Transform& t, vec3 to, float d) {
    // The start value is read now, not when a delay ends: a target moved during the delay jumps
    // back to it on the first step.
    return Manager().Add(K::Move, t, t.position(), to, d);
}
TweenHandle MoveX(Transform& t, float to, float d) {
    return Manager().Add(K::MoveX, t, vec3(t.position().x), vec3(to), d);
}
TweenHandle MoveY(Transform& t, float to, float d) {
    return Manager().Add(K::MoveY, t, vec3(t.position().y), vec3(to), d);
}
TweenHandle MoveZ(Transform& t, float to, float d) {
    return Manager().Add(K::MoveZ, t, vec3(t.position().z), vec3(to), d);
}
TweenHandle LocalMove(Transform& t, vec3 to, float d) {
    return Manager().Add(K::LocalMove, t, t.localPosition(), to, d);
}
TweenHandle Scale(Transform& t, vec3 to, float d) {
    return Manager().Add(K::Scale, t, t.localScale(), to, d);
}
TweenHandle LocalRotate(Transform& t, vec3 eulerTo, float d) {
    return Manager().Add(K::LocalRotate, t, t.localEulerAngles(), eulerTo, d);
}
TweenHandle AnchorPos(RectTransform& t, vec2 to, float d) {
    return Manager().Add(K::Anchor, t, vec3(t.anchoredPosition(), 0), vec3(to, 0), d);
}
TweenHandle Float(Component& owner, float from, float to, float duration,
                  std::function<void(float)> set) {
    TweenHandle h = Manager().Add(K::Float, owner, vec3(from), vec3(to), duration);
    // Add takes no setter, so it is attached here, before any Update can reach the entry.
    if (auto* d = Manager().Find(h.id())) d->setter = std::move(set);
    return h;
}
void Kill(Transform& t) {
    // Matches the transform itself as target, so a Float tween owned by another component of the
    // same object keeps running.
    Manager().KillTarget(t);
}
}  // namespace Tween

}  // namespace platform
