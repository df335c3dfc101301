#pragma once
// The animator controllers of the character and of the enemy. Clips pose the limbs of the rig
// (paths below the animated model); events call the relays on the model: "CallMeleeAttack" at
// the moment a swing lands, "GunTrow" when the thrown gun leaves the hand, "Attack" when an
// enemy's club comes down.
#include "platform/animation/animator_controller.h"

namespace content::animation {

/// Idle, a run blend over "X"/"Y", melee swing, take-damage, win, draw-gun, throw, level-up, and
/// the gun-holding variants of idle and run.
platform::AnimatorControllerPtr CharacterController();
/// Rise out of the ground, walk, attack, flinch and an idle cheer.
platform::AnimatorControllerPtr EnemyController();

/// When the swing's blow lands and how long a swing lasts (seconds).
inline constexpr float kSwingSeconds = 0.45f;
inline constexpr float kSwingEventAt = 0.2f;
inline constexpr float kThrowSeconds = 0.5f;
inline constexpr float kThrowEventAt = 0.25f;

}  // namespace content::animation
