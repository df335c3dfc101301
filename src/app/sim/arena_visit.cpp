/*
 * Steps the bot through one arena visit as a state machine: Settle, Tap, Wait, Shop, Leave. Go
 * changes the state and restarts its clock, so the time limits count from the state's start.
 * Nothing here refreshes the view, so the caller must do that before Tick.
 */
#include "app/sim/arena_visit.h"

#include "platform/log.h"
#include "platform/ui/button.h"

namespace app::sim {

namespace {
// Takes the settings by value, so the caller's copy keeps its own equipAndStats.
CardShopper::Settings PacksOnly(CardShopper::Settings s) {
    s.equipAndStats = false;
    return s;
}
}  // namespace

ArenaVisit::ArenaVisit(BotFinger& finger, const ArenaView& view, Settings settings,
                       CardShopper::Settings shopping)
    : finger_(finger),
      view_(view),
      settings_(settings),
      shopper_(finger, view.cardScreens(), PacksOnly(shopping)) {}

void ArenaVisit::Go(State next) {
    state_ = next;
    stateTime_ = 0;
}

void ArenaVisit::Tick(float dt) {
    // A new serial restarts the visit from any state and resets the shopper, whose progress
    // belonged to the previous scene.
    if (view_.sceneSerial() != sceneSerial_) {
        sceneSerial_ = view_.sceneSerial();
        Go(State::Settle);
        shopper_.Reset();
    }
    stateTime_ += dt;
    switch (state_) {
        case State::Settle:
            if (stateTime_ >= settings_.settleSeconds) Go(State::Tap);
            break;
        case State::Tap:
            if (stateTime_ >= settings_.tapSeconds) {
                Go(State::Wait);
            } else if (std::optional<platform::vec2> enemy = view_.EnemyOnScreen()) {
                finger_.TryPressAt(*enemy);
            }
            break;
        case State::Wait:
            if (stateTime_ >= settings_.settleSeconds) Go(State::Shop);
            break;
        case State::Shop:
            if (!shopper_.Tick(dt)) Go(State::Leave);
            break;
        case State::Leave:
            finger_.TryPress(view_.backButton());
            // Falling back to Settle repeats the whole visit, tapping included, instead of
            // pressing BACK forever.
            if (stateTime_ > settings_.leaveTimeout) {
                platform::Log::Warning("sim: the arena's BACK button did not lead back");
                Go(State::Settle);
            }
            break;
    }
}

}  // namespace app::sim
