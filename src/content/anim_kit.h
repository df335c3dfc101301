#pragma once
// Animation controllers shared by many templates: a one-clip loop, a pop on a trigger, a pulse
// while a bool is set. Controllers are immutable once built and shared between animators.
#include "platform/animation/animator_controller.h"

#include <string>
#include <string_view>

namespace content::anim {

/// One looping (or one-shot) clip as the only state.
platform::AnimatorControllerPtr Single(std::string name, platform::AnimationClipPtr clip);

/// Rest, and a short scale pop of `path` (relative to the animator) each time `trigger` fires.
platform::AnimatorControllerPtr Pop(std::string name, std::string_view trigger,
                                    std::string_view path, float peak, float seconds);

/// Rest, and a looping scale pulse of `path` while the bool `flag` is true.
platform::AnimatorControllerPtr Pulse(std::string name, std::string_view flag,
                                      std::string_view path, float peak, float seconds);

/// A looping spin about y with a gentle bob of `path`.
platform::AnimationClipPtr SpinBob(std::string name, std::string_view path, float seconds,
                                   float bob);

}  // namespace content::anim
