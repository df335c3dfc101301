#pragma once
// Animator controllers of the card and stat screens, built once and shared. Every one runs on
// real time in the screens (see UIAnimator) so the screens stay alive while the game is paused.
// Each trigger has an any-state transition that may restart its own state, so a trigger fired
// in the state it leads to is consumed instead of lingering.
#include "platform/animation/animator_controller.h"

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

namespace content::cards {

/// "show" pops the object in (scale 0.6 to 1.08 to 1), "hide" shrinks it away.
platform::AnimatorControllerPtr ShowHideController();
/// "shake" wobbles the object until "idle"; "reminder" pulses it once.
platform::AnimatorControllerPtr SlotController();
/// "purchase" pulses the object once.
platform::AnimatorControllerPtr PurchaseController();
/// The entrance of a card tile: pops in once on its first frames.
platform::AnimatorControllerPtr TileEnterController();
/// A pop-up's life: rises on appearing, "PopUpClose" shrinks it away.
platform::AnimatorControllerPtr PopUpController();

/// An Animator on `object` running `controller` on real time.
platform::Animator& UIAnimator(platform::SceneObject& object,
                               platform::AnimatorControllerPtr controller);

}  // namespace content::cards
