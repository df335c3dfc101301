#pragma once
// The one sequence behind the deferred-action helpers: wait on the real-time clock, then apply
// a bool change to a target if it still exists. The sequence runs on the caller's owner, so
// the pending change ends with the owner (destroyed, or its object deactivated).
#include "platform/component.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <cmath>

namespace Vardo::Helpers::detail {

template <class Target>
using ApplyChange = void (*)(Target& target, bool value);

/// Waits `delay` seconds of unscaled time (the next frame for 0 or less), then applies.
/// A target destroyed or queued for destruction meanwhile is skipped.
template <class Target>
platform::Sequence DeferredChange(platform::Ref<Target> target, bool value, float delay,
                                  ApplyChange<Target> apply) {
    if (delay > 0) {
        co_await platform::WaitRealtime(delay);
    } else {
        co_await platform::NextFrame();
    }
    Target* t = target.get();
    if (t && !t->destroyQueued()) apply(*t, value);
}

/// Starts the change on `owner`; returns at once. An inactive owner cannot run it (logged by
/// the scheduler). A NaN delay is treated as 0.
template <class Target>
void StartDeferredChange(Target& target, bool value, platform::Behaviour& owner, float delay,
                         ApplyChange<Target> apply, const char* what) {
    if (std::isnan(delay)) {
        platform::Log::Warning("{}: the delay is not a number; the change happens next frame",
                               what);
        delay = 0;
    }
    platform::StartSequence(
        owner, DeferredChange<Target>(platform::Ref<Target>(&target), value, delay, apply));
}

}  // namespace Vardo::Helpers::detail
