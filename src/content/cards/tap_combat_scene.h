#pragma once
// The tap-combat arena: tap the red enemy to hit it with the Attack stat; every kill pays
// 10 diamonds that fly to their counter. The same scene carries a wallet, the card and stat
// screens (the packs paid in diamonds, Attack and the equip slots), an on-screen hand that
// follows the pointer, the swerve movement on the player, and a BACK button (Escape too) to
// the scene it was opened from. It is registered in the scene list with that scene:
//
//     sceneList.Register(index, "TapCombat", [](Scene& s) { BuildTapCombat(s, {backScene}); });
#include "platform/core.h"

#include "content/cards/card_screens.h"

class CurrenciesHandler;
class HandController;
class EnemyBehaviour;
class PlayerBehaviour;

namespace platform {
class Button;
class Camera;
class Canvas;
}  // namespace platform

namespace content::cards {

/// What a test or the bot reaches in the built scene.
struct TapCombatScene {
    platform::Ref<platform::Camera> camera;
    platform::Ref<platform::Canvas> canvas;
    platform::Ref<CurrenciesHandler> wallet;
    platform::Ref<PlayerBehaviour> player;
    platform::Ref<EnemyBehaviour> enemy;
    platform::Ref<HandController> hand;
    /// Loads the scene the arena goes back to.
    platform::Ref<platform::Button> backButton;
    CardScreens screens;
};

struct TapCombatOptions {
    /// The build index BACK (and Escape) loads; none when negative (no BACK button).
    int backScene = -1;
};

/// Builds the scene's objects (the caller's scene build wakes them).
TapCombatScene BuildTapCombat(platform::Scene& scene, const TapCombatOptions& options = {});

}  // namespace content::cards
