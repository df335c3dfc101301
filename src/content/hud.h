#pragma once
// The level's screen: the canvas with the top bar (currencies, level number, progress, pause),
// the in-game HUD (countdown, wave, evolution bar, gun roster, joystick, banners), the
// tap-to-start panel with the upgrade buttons, the result panels and the screen transition.
// The builder makes the widgets; the level builder puts the game components on them and
// binds the controls.
#include "persistence/currency_types.h"
#include "platform/core.h"

#include <array>
#include <functional>

namespace platform {
class Animator;
class Button;
class Canvas;
class Image;
class Joystick;
class RectTransform;
class Slider;
class TextLabel;
}  // namespace platform

namespace content {

/// One currency counter of the top bar.
struct CounterWidgets {
    CurrencyTypes type = CurrencyTypes::Coins;
    platform::TextLabel* label = nullptr;
    platform::Animator* pop = nullptr;
    platform::Transform* icon = nullptr;
};

/// One in-run upgrade button (the IncrementalButton goes on `button`'s object).
struct UpgradeWidgets {
    platform::Button* button = nullptr;
    platform::Image* image = nullptr;
    platform::TextLabel* levelText = nullptr;
    platform::TextLabel* costText = nullptr;
    platform::SceneObject* cover = nullptr;
};

struct Hud {
    platform::Canvas* canvas = nullptr;
    // top bar
    std::array<CounterWidgets, 4> counters;
    platform::SceneObject* levelIndicator = nullptr;
    platform::TextLabel* levelText = nullptr;
    platform::Slider* progress = nullptr;
    platform::SceneObject* pauseButton = nullptr;
    /// The card screens' top strip behind the counters (shown while they are open).
    platform::SceneObject* shopHeader = nullptr;
    // in-game
    platform::SceneObject* ingame = nullptr;
    platform::SceneObject* lootPanel = nullptr;
    platform::SceneObject* combatPanel = nullptr;
    platform::Slider* countdown = nullptr;
    platform::Image* countdownFill = nullptr;
    platform::TextLabel* countdownText = nullptr;
    platform::Slider* wave = nullptr;
    platform::TextLabel* waveText = nullptr;
    platform::Slider* evolution = nullptr;
    platform::Transform* gunList = nullptr;
    platform::Joystick* joystick = nullptr;
    platform::SceneObject* surviveBanner = nullptr;
    platform::SceneObject* timeIsUp = nullptr;
    // before the tap
    platform::SceneObject* tapToStartPanel = nullptr;
    platform::Button* tapToStart = nullptr;
    std::array<UpgradeWidgets, 3> upgrades;  ///< fire rate, melee damage, loot time
    platform::RectTransform* cardsButtonSlot = nullptr;
    // results
    platform::SceneObject* unlockPanel = nullptr;
    platform::Image* unlockIcon = nullptr;
    platform::Button* unlockClose = nullptr;
    platform::SceneObject* completePanel = nullptr;
    platform::Transform* happyEmojis = nullptr;
    platform::TextLabel* prizeText = nullptr;
    /// The layer the prize coins fly in, under the prize row of the level-complete panel.
    platform::RectTransform* prizeIcons = nullptr;
    platform::Button* continueButton = nullptr;
    platform::SceneObject* failPanel = nullptr;
    platform::Transform* sadEmojis = nullptr;
    platform::Button* retryButton = nullptr;
    platform::SceneObject* confetti = nullptr;
    platform::Animator* transition = nullptr;
    /// Where the flying currency icons fly: over every panel of the canvas.
    platform::RectTransform* flyingIcons = nullptr;
};

/// Screens that other builders add to the canvas: they go above the panels and below the
/// flying currency and the transition.
using HudScreens = std::function<void(platform::Transform& canvas, Hud& hud)>;

Hud BuildHud(platform::Scene& scene, const HudScreens& screens = {});

namespace hud_detail {
void BuildTopBar(platform::Scene& s, platform::Transform& safe, Hud& hud);
void BuildIngame(platform::Scene& s, platform::Transform& safe, Hud& hud);
void BuildTapToStart(platform::Scene& s, platform::Transform& canvas, Hud& hud);
void BuildResults(platform::Scene& s, platform::Transform& canvas, Hud& hud);
void BuildTransition(platform::Scene& s, Hud& hud);
}  // namespace hud_detail

}  // namespace content
