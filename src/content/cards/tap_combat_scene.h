#pragma once
// The tap-combat prototype: tap the red enemy to hit it with the Attack stat; every kill pays
// 10 diamonds that fly to their counter. The same scene carries a wallet, the card and stat
// screens (to buy Attack and equip cards), an on-screen hand that follows the pointer and the
// swerve movement on the player. The content engineer registers it in the scene list
// under a build index of their choice:
//
//     sceneList.Register(index, "TapCombat", content::cards::BuildTapCombatScene);
#include "platform/core.h"

#include "content/cards/card_screens.h"

class CurrenciesHandler;
class HandController;
class EnemyBehaviour;
class PlayerBehaviour;

namespace platform {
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
    CardScreens screens;
};

/// Builds the scene's objects (the caller's scene build wakes them).
TapCombatScene BuildTapCombat(platform::Scene& scene);
/// The scene-list builder form.
inline void BuildTapCombatScene(platform::Scene& scene) {
    BuildTapCombat(scene);
}

}  // namespace content::cards
