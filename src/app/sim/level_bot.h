#pragma once
// The bot that plays a level through the player's input only: the joystick direction and
// presses on widgets (at the widget's centre on screen, after checking that a press there
// reaches it). On the start screen it first visits the card and stat screens (see
// CardShopper), then buys the in-run upgrades it can afford and taps to start; in the loot
// phase it runs to the nearest box and stands while the character swings, in combat it keeps
// its distance from the nearest enemy and strafes around it, and on a result panel it presses
// continue or retry. Once per attempt, a second into the loot phase, it opens the pause panel
// and resumes. Every few attempts its card-screen visit goes on to the tap-combat arena
// (see ArenaVisit) and comes back to the start screen with diamond packs.
#include "app/sim/arena_view.h"
#include "app/sim/arena_visit.h"
#include "app/sim/bot_finger.h"
#include "app/sim/card_shopper.h"
#include "app/sim/level_view.h"
#include "platform/core.h"

#include <cstdint>

namespace app::sim {

class LevelBot {
public:
    enum class Style {
        Play,  ///< plays to win
        Idle,  ///< taps to start and then never touches the stick
    };

    struct Settings {
        Style style = Style::Play;
        /// Buy upgrades before the tap (whatever the style).
        bool buyUpgrades = true;
        /// Visit the card and stat screens before the upgrades and the tap.
        bool shop = true;
        CardShopper::Settings shopping;
        /// Attempts whose number is a multiple of this visit the arena from the card screens;
        /// 0 never.
        int arenaEvery = 5;
        ArenaVisit::Settings arena;
        /// Press continue or retry on a result panel (the box-unlock panel is always closed).
        bool leaveResults = true;
        /// Seconds to look at a fresh level before the first press.
        float settleSeconds = 2.5f;
        /// Seconds a result panel is watched before it is left.
        float resultSeconds = 1.f;
        /// Seeds the bot's own choices (which way to step around an obstacle); the run's seed,
        /// so that a run is the same game again from its seed.
        uint64_t seed = 1;
    };

    LevelBot(platform::Engine& engine, LevelView& view, ArenaView& arena, Settings settings);

    /// A new attempt begins (numbered from 1): it decides whether this one visits the arena.
    void BeginAttempt(int number);
    /// Looks at the screen and fills the input for the coming frame.
    void Tick();
    /// This start screen's visit to the card screens is over (or none is made).
    bool shoppingDone() const { return !settings_.shop || shopper_.done(); }
    /// Pause steps of this attempt: 0 before the pause, 1 paused, 2 resumed.
    int pauseStep() const { return pauseStep_; }

private:
    platform::vec2 LootStick(platform::Transform& character);
    platform::vec2 CombatStick(platform::Transform& character);
    /// Pauses and resumes once per attempt; true while it holds the bot's turn.
    bool PauseOnce();
    /// Turns a wanted world-space heading into the stick of the loot-phase controls.
    static platform::vec2 LootStickFor(platform::vec3 heading);

    platform::Engine& engine_;
    LevelView& view_;
    ArenaView& arenaView_;
    Settings settings_;
    BotFinger finger_;
    CardShopper shopper_;
    ArenaVisit arena_;
    int attempt_ = 0;
    /// This attempt's visit to the arena has begun.
    bool arenaTrip_ = false;
    uint64_t sceneSerial_ = 0;
    float sceneTime_ = 0;
    float resultTime_ = 0;
    // The pause of the attempt: 0 before it, 1 paused, 2 resumed.
    int pauseStep_ = 0;
    float lootSeconds_ = 0;
    // Getting unstuck: progress toward the chosen box is checked every half second.
    platform::vec3 lastPosition_{0};
    float progressClock_ = 0;
    float sidestepTime_ = 0;
    float sidestepSign_ = 1;
    float strafeSign_ = 1;
    float strafeClock_ = 0;
    /// The bot's private generator (a 32-bit LCG), apart from the game's: its draws never shift
    /// the game's random numbers. Seeded from Settings::seed.
    uint32_t rng_ = 0;
};

}  // namespace app::sim
