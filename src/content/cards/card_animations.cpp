/*
 * Builds small state graphs that move, turn and scale UI objects, mostly through short pop and
 * pulse clips. Each graph is made on the first call of its function, kept in a local static and
 * handed out again on later calls, so a change made through one user would reach the others.
 * UIAnimator then attaches a graph to an object, and the object's owner drives it by firing the
 * triggers named here; those names must match exactly.
 */
#include "content/cards/card_animations.h"

#include "platform/animation/animator.h"
#include "platform/scene_object.h"

#include <memory>

namespace content::cards {

using namespace platform;

namespace {
// Turns (time, scale) pairs into a clip for the animated object itself, which is what the empty
// path means. Only x and y follow the keys; z stays 1.
AnimationClipPtr ScaleClip(const char* name, std::initializer_list<std::pair<float, float>> keys,
                           bool loop = false) {
    auto clip = std::make_shared<AnimationClip>(name, 0, loop);
    for (auto [t, s] : keys) clip->Scale("", t, vec3(s, s, 1), ClipInterpolation::Smooth);
    return clip;
}
}  // namespace

// Show ends at full scale and falls back to Idle, which needs no clip of its own. Hide has no way
// out except a trigger, so the object rests at 0.6 scale, still visible, until its owner switches
// it off or shows it again.
AnimatorControllerPtr ShowHideController() {
    static const AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("ShowHide");
        ctl->AddTrigger("show");
        ctl->AddTrigger("hide");
        ctl->AddState("Idle", nullptr);
        ctl->AddState("Show", ScaleClip("Show", {{0, 0.6f}, {0.16f, 1.08f}, {0.26f, 1}}));
        ctl->AddState("Hide", ScaleClip("Hide", {{0, 1}, {0.1f, 0.6f}}));
        ctl->AddAnyStateTransition("Show").If("show").CanTransitionToSelf(true);
        ctl->AddAnyStateTransition("Hide").If("hide").CanTransitionToSelf(true);
        ctl->AddTransition("Show", "Idle").ExitTime(1);
        return AnimatorControllerPtr(ctl);
    }();
    return c;
}

// Shake has no exit transition and goes on until another trigger fires. Reminder leads to Idle
// when it ends, even if it interrupted a shake.
AnimatorControllerPtr SlotController() {
    static const AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("EquipSlot");
        ctl->AddTrigger("idle");
        ctl->AddTrigger("shake");
        ctl->AddTrigger("reminder");
        // Unlike the empty Idle states elsewhere, this one has keys: a shake can be cut off in
        // mid-swing, and they bring the tilt back to 0 and the scale back to 1.
        auto idle = std::make_shared<AnimationClip>("Idle", 0.2f);
        idle->Rotation("", 0, vec3(0)).Scale("", 0, vec3(1));
        ctl->AddState("Idle", idle);
        // One swing goes to 6 degrees at 0.09 s and to -6 at 0.27 s. It starts and ends at 0, so
        // the loop repeats without a jump.
        auto shake = std::make_shared<AnimationClip>("Shake", 0.36f, true);
        shake->Rotation("", 0, vec3(0), ClipInterpolation::Smooth)
            .Rotation("", 0.09f, vec3(0, 0, 6), ClipInterpolation::Smooth)
            .Rotation("", 0.27f, vec3(0, 0, -6), ClipInterpolation::Smooth)
            .Rotation("", 0.36f, vec3(0), ClipInterpolation::Smooth)
            .Scale("", 0, vec3(1.04f, 1.04f, 1));
        ctl->AddState("Shake", shake);
        ctl->AddState("Reminder",
                      ScaleClip("Reminder", {{0, 1}, {0.15f, 1.18f}, {0.3f, 0.95f}, {0.45f, 1}}));
        ctl->AddAnyStateTransition("Idle").If("idle").CanTransitionToSelf(true);
        ctl->AddAnyStateTransition("Shake").If("shake").CanTransitionToSelf(true);
        ctl->AddAnyStateTransition("Reminder").If("reminder").CanTransitionToSelf(true);
        ctl->AddTransition("Reminder", "Idle").ExitTime(1);
        return AnimatorControllerPtr(ctl);
    }();
    return c;
}

AnimatorControllerPtr PurchaseController() {
    static const AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("Purchase");
        ctl->AddTrigger("purchase");
        ctl->AddState("Idle", nullptr);
        ctl->AddState("Purchase",
                      ScaleClip("Purchase", {{0, 1}, {0.08f, 1.15f}, {0.2f, 0.97f}, {0.28f, 1}}));
        ctl->AddAnyStateTransition("Purchase").If("purchase").CanTransitionToSelf(true);
        ctl->AddTransition("Purchase", "Idle").ExitTime(1);
        return AnimatorControllerPtr(ctl);
    }();
    return c;
}

AnimatorControllerPtr TileEnterController() {
    static const AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("TileEnter");
        // No transition leads to Enter, so it can play only as the starting state; that is why it
        // is added before Idle.
        ctl->AddState("Enter", ScaleClip("Enter", {{0, 0.2f}, {0.2f, 1.1f}, {0.32f, 1}}));
        ctl->AddState("Idle", nullptr);
        ctl->AddTransition("Enter", "Idle").ExitTime(1);
        return AnimatorControllerPtr(ctl);
    }();
    return c;
}

AnimatorControllerPtr PopUpController() {
    static const AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("PopUp");
        ctl->AddTrigger("PopUpClose");
        auto rise = std::make_shared<AnimationClip>("Rise", 0.3f);
        // The keys address a child named "Text", so the object carrying the Animator needs a child
        // of that name, and its own position stays free for whoever places the pop-up.
        rise->Position("Text", 0, vec3(0), ClipInterpolation::Smooth)
            .Position("Text", 0.3f, vec3(0, 40, 0), ClipInterpolation::Smooth)
            .Scale("Text", 0, vec3(0.5f, 0.5f, 1), ClipInterpolation::Smooth)
            .Scale("Text", 0.15f, vec3(1.2f, 1.2f, 1), ClipInterpolation::Smooth)
            .Scale("Text", 0.3f, vec3(1), ClipInterpolation::Smooth);
        ctl->AddState("Rise", rise);
        auto close = std::make_shared<AnimationClip>("Close", 0.3f);
        close->Scale("Text", 0, vec3(1)).Scale("Text", 0.3f, vec3(0.01f, 0.01f, 1));
        ctl->AddState("Close", close);
        ctl->AddAnyStateTransition("Close").If("PopUpClose");
        return AnimatorControllerPtr(ctl);
    }();
    return c;
}

Animator& UIAnimator(SceneObject& object, AnimatorControllerPtr controller) {
    Animator& a = object.AddComponent<Animator>(std::move(controller));
    a.updateMode = AnimatorUpdateMode::UnscaledTime;
    return a;
}

}  // namespace content::cards
