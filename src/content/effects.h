#pragma once
// Effect templates: short particle bursts with a soft sound, removed once they have played.
// Deaths and breaks are bigger than hits; a win rains confetti on the screen.
#include "platform/math.h"
#include "platform/prefab.h"

namespace content::effects {

/// Sparks where a blow or a bullet landed.
platform::Prefab HitSpark(platform::Color color);
/// Chips and dust of a box bursting apart.
platform::Prefab BoxBreak(platform::Color chips, platform::Color dust);
/// The poof of a dying enemy.
platform::Prefab EnemyDeath();
/// The red flash of a blow on the character.
platform::Prefab CharacterHurt();
/// The glow that rises on the character when experience arrives (attached to its SpawnPoint).
platform::Prefab PowerUpAura();
/// The burst left where experience arrived.
platform::Prefab PowerUpBurst();
/// A gun's muzzle flash, along the muzzle's forward axis.
platform::Prefab MuzzleFlash();
/// The sparkle on the character when an upgrade is bought.
platform::Prefab UpgradeSparkle();
/// Confetti falling over the whole screen (a UI effect, canvas units; loops while active).
platform::Prefab ConfettiRain(float canvasWidth, float canvasHeight);

}  // namespace content::effects
