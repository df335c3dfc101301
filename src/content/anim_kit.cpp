/*
 * Builds animation clips and controllers from a few numbers. Pop and Pulse both pair a swell clip
 * with a rest clip on the same path and differ in what moves them between the two states: a
 * trigger and the clip's end, or a bool. Single wraps any finished clip, such as one from SpinBob.
 */
#include "content/anim_kit.h"

#include <memory>

using namespace platform;

namespace content::anim {

namespace {

/// Scale 1 → `peak` (reached at `peakAt` of the clip) → 1, eased both ways.
AnimationClipPtr ScaleSwell(std::string name, std::string_view path, float peak, float seconds,
                            float peakAt, bool loop) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), seconds, loop);
    clip->Scale(path, 0, vec3(1), ClipInterpolation::Smooth)
        .Scale(path, seconds * peakAt, vec3(peak), ClipInterpolation::Smooth)
        .Scale(path, seconds, vec3(1), ClipInterpolation::Smooth);
    return clip;
}

/// The resting state of a swelling widget: scale 1, held.
AnimationClipPtr RestScale(const std::string& name, std::string_view path) {
    // The length is arbitrary, since one key holds the same scale throughout.
    auto rest = std::make_shared<AnimationClip>(name + " rest", 0.1f, true);
    rest->Scale(path, 0, vec3(1));
    return rest;
}

}  // namespace

AnimatorControllerPtr Single(std::string name, AnimationClipPtr clip) {
    // The name is copied here because the next line moves it into the state.
    auto c = std::make_shared<AnimatorController>(name);
    c->AddState(std::move(name), std::move(clip));
    return c;
}

AnimatorControllerPtr Pop(std::string name, std::string_view trigger, std::string_view path,
                          float peak, float seconds) {
    // The peak comes early, so the rise is quicker than the fall: a 0.2 second pop grows for 0.07
    // and shrinks for 0.13.
    auto clip = ScaleSwell(name + " pop", path, peak, seconds, 0.35f, false);
    auto rest = RestScale(name, path);

    auto c = std::make_shared<AnimatorController>(name);
    c->AddTrigger(std::string(trigger));
    c->AddState("Rest", rest);
    c->AddState("Pop", clip);
    // Allowing a transition to itself lets a trigger that fires during a pop start it again.
    c->AddAnyStateTransition("Pop").If(trigger).CanTransitionToSelf(true);
    // Leaves only once the clip has played through, with no condition to set.
    c->AddTransition("Pop", "Rest").ExitTime(1);
    return c;
}

AnimatorControllerPtr Pulse(std::string name, std::string_view flag, std::string_view path,
                            float peak, float seconds) {
    auto clip = ScaleSwell(name + " pulse", path, peak, seconds, 0.5f, true);
    auto rest = RestScale(name, path);

    auto c = std::make_shared<AnimatorController>(name);
    c->AddBool(std::string(flag));
    c->AddState("Rest", rest);
    c->AddState("Pulse", clip);
    c->AddTransition("Rest", "Pulse").If(flag);
    // The flag can drop at any point of the swell, so a short blend takes the scale back to 1
    // without a jump.
    c->AddTransition("Pulse", "Rest").IfNot(flag).Duration(0.1f);
    return c;
}

AnimationClipPtr SpinBob(std::string name, std::string_view path, float seconds, float bob) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), seconds, true);
    // 360 degrees is the same pose as 0 and the bob also ends where it began, so the loop has no
    // seam.
    clip->Rotation(path, 0, vec3(0, 0, 0))
        .Rotation(path, seconds * 0.5f, vec3(0, 180, 0))
        .Rotation(path, seconds, vec3(0, 360, 0));
    clip->Position(path, 0, vec3(0), ClipInterpolation::Smooth)
        .Position(path, seconds * 0.5f, vec3(0, bob, 0), ClipInterpolation::Smooth)
        .Position(path, seconds, vec3(0), ClipInterpolation::Smooth);
    return clip;
}

}  // namespace content::anim
