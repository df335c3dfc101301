#pragma once
// The bot's visit to the card and stat screens between attempts, on the start screen before
// the tap: it opens the screens with their button, looks at the collection, buys the biggest
// card pack it can afford (one per visit) and closes the purchase panel once every card is
// revealed, equips an owned card into a free unlocked slot (card tile, then the card panel's
// equip button, then the slot), buys one stat upgrade on the tile with the lowest level that
// it can afford, and closes the screens again — or, on a visit that goes on to the arena,
// presses the ARENA button instead of closing. One of each per visit leaves the rest of the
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
        /// Equip a card and buy a stat upgrade after the pack (else straight to the end).
        bool equipAndStats = true;
    };

    CardShopper(BotFinger& finger, const CardScreensView& view, Settings settings);

    /// A new start screen: the next Tick begins a new visit, which ends by pressing the
    /// ARENA button when `toArena` (and the screens offer one), else by closing the screens.
    void Reset(bool toArena = false);
    /// One frame of the visit (after the finger's Tick). True while the visit holds the bot's
    /// turn; false once it is over (the screens are closed, or could not be opened).
    bool Tick(float dt);
    bool done() const { return state_ == State::Done; }
    /// The visit ended with a press on the ARENA button.
    bool leftForArena() const { return leftForArena_; }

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
        Arena,
        Close,
        Done
    };
    void Go(State next);
    /// Where a visit goes once its purchases are made: on to the arena, or closing.
    State End() const { return toArena_ ? State::Arena : State::Close; }

    // One frame of each state; `late` once the state has lasted longer than the step timeout.
    void Open(bool late);
    void Look(bool late);
    void Pack(bool late);
    void Reveal(bool late);
    void AfterReveal(bool late);
    void PickCard();
    void CardPanel(bool late);
    void ChooseSlot(bool late);
    void StatsTab(bool late);
    void BuyStat(bool late);
    void Arena(bool late);
    void Close(bool late);

    BotFinger& finger_;
    const CardScreensView& view_;
    Settings settings_;
    State state_ = State::Open;
    float stateTime_ = 0;
    /// This step's press went in (its effect is awaited).
    bool pressed_ = false;
    bool toArena_ = false;
    bool leftForArena_ = false;
    int slot_ = -1;
    size_t statTile_ = 0;
    int statLevel_ = 0;
};

}  // namespace app::sim
