#pragma once
// The bot's visit to the card and stat screens between attempts, on the start screen before
// the tap: it opens the screens with their button, looks at the collection, buys the biggest
// card pack it can afford (one per visit) and closes the purchase panel once every card is
// revealed, equips an owned card into a free unlocked slot (card tile, then the card panel's
// equip button, then the slot), buys one stat upgrade on the tile with the lowest level that
// it can afford, and closes the screens again. One of each per visit leaves the rest of the
// coins for the in-run upgrades that win the level. Every step is a press on a widget that
// the bot sees; a step that does not come up in time is given up and the screens are closed.
#include "app/sim/bot_finger.h"
#include "app/sim/card_screens_view.h"

#include <cstddef>

namespace app::sim {

class CardShopper {
public:
    struct Settings {
        /// Seconds spent looking at each page before the first press on it.
        float lookSeconds = 1.2f;
        /// Seconds after which a step that did not come up is given up.
        float stepTimeout = 6.f;
    };

    CardShopper(BotFinger& finger, const CardScreensView& view, Settings settings);

    /// A new start screen: the next Tick begins a new visit.
    void Reset();
    /// One frame of the visit (after the finger's Tick). True while the visit holds the bot's
    /// turn; false once it is over (the screens are closed, or could not be opened).
    bool Tick(float dt);
    bool done() const { return state_ == State::Done; }

    int cardsBought() const { return cardsBought_; }
    int statsBought() const { return statsBought_; }
    int cardsEquipped() const { return cardsEquipped_; }

private:
    enum class State {
        Open,
        Look,
        Pack,
        Reveal,
        AfterReveal,
        PickCard,
        CardPanel,
        ChooseSlot,
        StatsTab,
        BuyStat,
        Close,
        Done
    };
    void Go(State next);

    BotFinger& finger_;
    const CardScreensView& view_;
    Settings settings_;
    State state_ = State::Open;
    float stateTime_ = 0;
    /// This step's press went in (its effect is awaited).
    bool pressed_ = false;
    int slot_ = -1;
    size_t statTile_ = 0;
    int statLevel_ = 0;
    int cardsBought_ = 0;
    int statsBought_ = 0;
    int cardsEquipped_ = 0;
};

}  // namespace app::sim
