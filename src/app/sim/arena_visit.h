#pragma once
// The bot's trip to the tap-combat arena, once the level's card screens have sent it there:
// it taps the enemy for a while (a press where the enemy stands on screen, released on the
// next frame), waits for the last diamonds to land on their counter, buys the biggest diamond
// pack it can pay for through the arena's card screens, and presses BACK.
#include "app/sim/arena_view.h"
#include "app/sim/bot_finger.h"
#include "app/sim/card_shopper.h"

namespace app::sim {

class ArenaVisit {
public:
    struct Settings {
        /// Seconds spent tapping the enemy.
        float tapSeconds = 20;
        /// Seconds to look before the first tap, and for the diamonds in flight after the last.
        float settleSeconds = 1.5f;
        /// Seconds after which leaving is given up (the BACK press did not load the level).
        float leaveTimeout = 6;
    };

    ArenaVisit(BotFinger& finger, const ArenaView& view, Settings settings,
               CardShopper::Settings shopping);

    /// One frame in the arena (after the finger's Tick); a new arena scene starts a new visit.
    void Tick(float dt);

private:
    enum class State { Settle, Tap, Wait, Shop, Leave };
    void Go(State next);

    BotFinger& finger_;
    const ArenaView& view_;
    Settings settings_;
    CardShopper shopper_;
    uint64_t sceneSerial_ = 0;
    State state_ = State::Settle;
    float stateTime_ = 0;
};

}  // namespace app::sim
