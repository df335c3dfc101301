#pragma once
// Measures one attempt as it is played, frame by frame, from what is on screen and in the
// level: whoever drives it (the bot in the headless runner, a replay in the window) calls
// Observe after each frame, until it says the attempt is over; Report then gives the line,
// with what the driver's tally (see ObserveShopping) saw bought.
// An attempt runs from its start screen through the tap, the loot phase and the wave to the
// result panel, and is over once the result has been on screen for a moment, or when it has
// lasted `timeout` game seconds without one.
#include "app/sim/arena_view.h"
#include "app/sim/attempt_report.h"
#include "app/sim/level_view.h"
#include "app/sim/shop_tally.h"

#include <functional>

namespace app::sim {

class AttemptWatch {
public:
    /// Moments worth a look (screenshots), reported as they come; each is announced once per
    /// watch's `announced` mask.
    enum class Moment { TapToStart, Cards, Stats, Loot, Pause, Combat, Complete, Fail };
    using MomentHook = std::function<void(Moment, int attempt)>;

    /// `announced` keeps the moments already told across attempts (may be null: all are told).
    AttemptWatch(LevelView& view, const ShopTally& tally, int number, float timeout,
                 MomentHook hook = {}, unsigned* announced = nullptr);

    /// Looks at the frame just played; true once the attempt is over.
    bool Observe();
    /// The attempt cut short where it stands (its input ran out).
    void Stop();
    /// The report, measured now (call once Observe said the attempt is over).
    AttemptReport Report() const;

private:
    void Announce(Moment moment);

    LevelView& view_;
    const ShopTally& tally_;
    float timeout_;
    MomentHook hook_;
    unsigned* announced_;
    unsigned ownAnnounced_ = 0;
    AttemptReport report_;
    int64_t coinsAtStart_ = 0;
    double start_ = 0, tapAt_ = -1, lootEndAt_ = -1, combatAt_ = -1, resultAt_ = -1;
    int boxesAtTap_ = 0;
    bool wasLoot_ = false, fellOut_ = false;
    // Unscaled seconds a page of the card screens has been shown, and the pause panel.
    float cardsShown_ = 0, statsShown_ = 0, pauseShown_ = 0;
};

/// One frame's look of the tally at whichever scene is shown (the level or the arena).
void ObserveShopping(ShopTally& tally, LevelView& view, ArenaView& arena);

}  // namespace app::sim
