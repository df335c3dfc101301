/*
 * Runs one shop visit as a state machine, one Tick a frame, reading the screens through the view
 * and acting through the finger. Each state tries a press, notes it in `pressed_`, and moves on
 * when the view shows the effect or the step is late. The path is open, look, pack, card, stat,
 * then arena or close; a step with nothing to do passes to the next. Reset starts a new visit, and
 * Done holds until then.
 */
#include "app/sim/card_shopper.h"

#include "platform/log.h"
#include "platform/ui/button.h"

#include <limits>

using namespace platform;

namespace app::sim {

// The finger and the view are kept by reference, so both must outlive the shopper; the settings
// are copied.
CardShopper::CardShopper(BotFinger& finger, const CardScreensView& view, Settings settings)
    : finger_(finger), view_(view), settings_(settings) {}

void CardShopper::Reset(bool toArena) {
    Go(State::Open);
    slot_ = -1;
    toArena_ = toArena;
    leftForArena_ = false;
}

// Every change of state goes through here, so that each step starts with its own full timeout and
// no press noted.
void CardShopper::Go(State next) {
    state_ = next;
    stateTime_ = 0;
    pressed_ = false;
}

bool CardShopper::Tick(float dt) {
    if (state_ == State::Done) return false;
    // The time is added before the step runs, so a new state's first frame already counts its
    // `dt`.
    stateTime_ += dt;
    const bool late = stateTime_ > settings_.stepTimeout;
    switch (state_) {
        case State::Open:
            Open(late);
            break;
        case State::Look:
            Look(late);
            break;
        case State::Pack:
            Pack(late);
            break;
        case State::Reveal:
            Reveal(late);
            break;
        case State::AfterReveal:
            AfterReveal(late);
            break;
        case State::PickCard:
            PickCard();
            break;
        case State::CardPanel:
            CardPanel(late);
            break;
        case State::ChooseSlot:
            ChooseSlot(late);
            break;
        case State::StatsTab:
            StatsTab(late);
            break;
        case State::BuyStat:
            BuyStat(late);
            break;
        case State::Arena:
            Arena(late);
            break;
        case State::Close:
            Close(late);
            break;
        case State::Done:
            break;
    }
    return state_ != State::Done;
}

void CardShopper::Open(bool late) {
    if (view_.hubShown()) {
        Go(State::Look);
    } else if (!pressed_) {
        pressed_ = finger_.TryPress(view_.openButton());
        // Nothing to open (no button, or covered): no visit this time.
        if (!pressed_ && !finger_.busy()) Go(State::Done);
    } else if (late) {
        Go(State::Done);
    }
}

void CardShopper::Look(bool late) {
    if (!view_.collectionShown()) {
        if (late) Go(State::Close);
    } else if (stateTime_ >= settings_.lookSeconds) {
        Go(State::Pack);
    }
}

void CardShopper::Pack(bool late) {
    const State after = settings_.equipAndStats ? State::PickCard : End();
    // Checked before `pressed_`, since the panel coming up is the sign that the press worked.
    if (view_.purchaseShown()) {
        Go(State::Reveal);
    } else if (pressed_) {
        // A press that brought up no panel costs only the pack: the visit goes on to the card or
        // the end.
        if (late) Go(after);
    } else if (!finger_.busy()) {
        // The big pack first; a pack the wallet cannot pay for is covered and greyed.
        for (Button* pack : view_.PackButtons())
            if (finger_.TryPress(pack)) {
                pressed_ = true;
                break;
            }
        if (!pressed_) Go(after);
    }
}

void CardShopper::Reveal(bool late) {
    // The panel's button comes up once every card is face up.
    if (finger_.CanPress(view_.purchaseClose())) {
        // The press can fail while the finger is busy; the state then stays and tries again next
        // frame.
        if (finger_.TryPress(view_.purchaseClose())) Go(State::AfterReveal);
    } else if (late) {
        Go(State::Close);
    }
}

void CardShopper::AfterReveal(bool late) {
    // A shop level gained on this purchase is told in the information panel.
    if (view_.infoShown()) {
        // The state does not change on this press: the panel has to be seen gone before the branch
        // below goes on.
        finger_.TryPress(view_.infoClose());
        // Waiting for the free finger matters here, because PickCard gives up on its first free
        // frame when its press fails.
        if (late) Go(State::Close);
    } else if (!view_.purchaseShown() && !finger_.busy()) {
        Go(settings_.equipAndStats ? State::PickCard : End());
    } else if (late) {
        Go(State::Close);
    }
}

void CardShopper::PickCard() {
    if (finger_.busy()) return;
    std::optional<int> slot = view_.FreeSlot();
    // The free slot is looked for first, so no card is opened without a place for it. Its number
    // is kept for ChooseSlot, two steps later.
    if (slot && finger_.TryPress(view_.OwnedUnequippedTile())) {
        slot_ = *slot;
        Go(State::CardPanel);
    } else {
        Go(State::StatsTab);
    }
}

void CardShopper::CardPanel(bool late) {
    // Two phases: first wait for the panel and press equip, then wait for the view to ask for a
    // slot.
    if (pressed_) {
        if (view_.choosingSlot())
            Go(State::ChooseSlot);
        else if (late)
            Go(State::Close);
    } else if (view_.cardPanelShown()) {
        if (finger_.TryPress(view_.cardPanelEquip())) {
            pressed_ = true;
        } else if (stateTime_ > settings_.lookSeconds && !finger_.busy()) {
            // The equip button stays greyed: nothing to equip after all.
            if (finger_.TryPress(view_.cardPanelClose())) Go(State::StatsTab);
        }
    } else if (late) {
        Go(State::StatsTab);
    }
}

void CardShopper::ChooseSlot(bool late) {
    if (!pressed_) {
        // Tried each frame until it goes in or the step is late, as the finger may still be coming
        // back from the equip press.
        pressed_ = finger_.TryPress(view_.Slot(slot_));
        if (!pressed_ && late) Go(State::Close);
    } else if (!view_.choosingSlot()) {
        Go(State::StatsTab);
    } else if (late) {
        Go(State::Close);
    }
}

void CardShopper::StatsTab(bool late) {
    // Needs no press when the page is already up.
    if (view_.statPageShown()) {
        Go(State::BuyStat);
    } else if (!pressed_) {
        pressed_ = finger_.TryPress(view_.statsTab());
        if (!pressed_ && !finger_.busy() && late) Go(State::Close);
    } else if (late) {
        Go(State::Close);
    }
}

void CardShopper::BuyStat(bool late) {
    if (stateTime_ < settings_.lookSeconds) return;
    const std::vector<CardScreensView::StatTile> tiles = view_.StatTiles();
    // The tile is found again by its position in a freshly read list, so the order of the tiles
    // must hold between the press and this check.
    if (pressed_) {
        // Done once the tile shows its raised level.
        const bool raised = statTile_ < tiles.size() && tiles[statTile_].level &&
                            *tiles[statTile_].level > statLevel_;
        if (raised || late) Go(End());
        return;
    }
    if (finger_.busy()) return;
    size_t best = tiles.size();
    int bestLevel = std::numeric_limits<int>::max();
    for (size_t i = 0; i < tiles.size(); ++i) {
        // An unreadable level counts as 0 and so goes first. The comparison is strict, so the
        // first of equals wins: levels 3, 1, 1 pick index 1, or index 0 if neither of the others
        // can be pressed.
        const int level = tiles[i].level.value_or(0);
        if (level < bestLevel && finger_.CanPress(tiles[i].buy)) {
            best = i;
            bestLevel = level;
        }
    }
    if (best < tiles.size() && finger_.TryPress(tiles[best].buy)) {
        pressed_ = true;
        statTile_ = best;
        statLevel_ = bestLevel;
    } else {
        Go(End());
    }
}

void CardShopper::Arena(bool late) {
    if (finger_.busy()) return;
    // The press loads the arena at the end of its frame; the visit is over with it.
    if (finger_.TryPress(view_.arenaButton())) {
        leftForArena_ = true;
        Go(State::Done);
    } else if (late || !view_.arenaButton()) {
        // Without an arena button there is nothing to wait for; with one, the press is tried until
        // the step is late.
        Go(State::Close);
    }
}

void CardShopper::Close(bool late) {
    // The hub being gone is the only proof of closing, so presses repeat until then, one layer at
    // a time.
    if (!view_.hubShown()) {
        Go(State::Done);
        return;
    }
    if (finger_.busy()) return;
    // Whatever lies over the screens is closed first.
    if (view_.infoShown())
        finger_.TryPress(view_.infoClose());
    else if (view_.cardPanelShown())
        finger_.TryPress(view_.cardPanelClose());
    else if (view_.purchaseShown())
        finger_.TryPress(view_.purchaseClose());
    else
        finger_.TryPress(view_.closeButton());
    // The last press above is still made, then the visit ends even with the hub open, so the bot
    // is not held here.
    if (late) {
        Log::Warning("sim: the card screens did not close");
        Go(State::Done);
    }
}

}  // namespace app::sim
