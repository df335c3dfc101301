#include "app/sim/card_shopper.h"

#include "platform/log.h"
#include "platform/ui/button.h"

#include <limits>

using namespace platform;

namespace app::sim {

CardShopper::CardShopper(BotFinger& finger, const CardScreensView& view, Settings settings)
    : finger_(finger), view_(view), settings_(settings) {}

void CardShopper::Reset() {
    Go(State::Open);
    slot_ = -1;
}

void CardShopper::Go(State next) {
    state_ = next;
    stateTime_ = 0;
    pressed_ = false;
}

bool CardShopper::Tick(float dt) {
    if (state_ == State::Done) return false;
    stateTime_ += dt;
    const bool late = stateTime_ > settings_.stepTimeout;
    switch (state_) {
        case State::Open:
            if (view_.hubShown()) {
                Go(State::Look);
            } else if (!pressed_) {
                pressed_ = finger_.TryPress(view_.openButton());
                // Nothing to open (no button, or covered): no visit this time.
                if (!pressed_ && !finger_.busy()) Go(State::Done);
            } else if (late) {
                Go(State::Done);
            }
            break;

        case State::Look:
            if (!view_.collectionShown()) {
                if (late) Go(State::Close);
            } else if (stateTime_ >= settings_.lookSeconds) {
                Go(State::Pack);
            }
            break;

        case State::Pack:
            if (view_.purchaseShown()) {
                Go(State::Reveal);
            } else if (pressed_) {
                if (late) Go(State::PickCard);
            } else if (!finger_.busy()) {
                // The big pack first; a pack the wallet cannot pay for is covered and greyed.
                for (Button* pack : view_.PackButtons())
                    if (finger_.TryPress(pack)) {
                        pressed_ = true;
                        break;
                    }
                if (!pressed_) Go(State::PickCard);
            }
            break;

        case State::Reveal:
            // The panel's button comes up once every card is face up.
            if (finger_.CanPress(view_.purchaseClose())) {
                const int revealed = view_.RevealedCards();
                if (finger_.TryPress(view_.purchaseClose())) {
                    cardsBought_ += revealed;
                    Go(State::AfterReveal);
                }
            } else if (late) {
                Go(State::Close);
            }
            break;

        case State::AfterReveal:
            // A shop level gained on this purchase is told in the information panel.
            if (view_.infoShown()) {
                finger_.TryPress(view_.infoClose());
                if (late) Go(State::Close);
            } else if (!view_.purchaseShown() && !finger_.busy()) {
                Go(State::PickCard);
            } else if (late) {
                Go(State::Close);
            }
            break;

        case State::PickCard: {
            if (finger_.busy()) break;
            std::optional<int> slot = view_.FreeSlot();
            if (slot && finger_.TryPress(view_.OwnedUnequippedTile())) {
                slot_ = *slot;
                Go(State::CardPanel);
            } else {
                Go(State::StatsTab);
            }
            break;
        }

        case State::CardPanel:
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
            break;

        case State::ChooseSlot:
            if (!pressed_) {
                pressed_ = finger_.TryPress(view_.Slot(slot_));
                if (!pressed_ && late) Go(State::Close);
            } else if (!view_.choosingSlot()) {
                if (view_.SlotHoldsCard(slot_)) ++cardsEquipped_;
                Go(State::StatsTab);
            } else if (late) {
                Go(State::Close);
            }
            break;

        case State::StatsTab:
            if (view_.statPageShown()) {
                Go(State::BuyStat);
            } else if (!pressed_) {
                pressed_ = finger_.TryPress(view_.statsTab());
                if (!pressed_ && !finger_.busy() && late) Go(State::Close);
            } else if (late) {
                Go(State::Close);
            }
            break;

        case State::BuyStat: {
            if (stateTime_ < settings_.lookSeconds) break;
            const std::vector<CardScreensView::StatTile> tiles = view_.StatTiles();
            if (pressed_) {
                // Counted once the tile shows its raised level.
                const bool raised = statTile_ < tiles.size() && tiles[statTile_].level &&
                                    *tiles[statTile_].level > statLevel_;
                if (raised) ++statsBought_;
                if (raised || late) Go(State::Close);
                break;
            }
            if (finger_.busy()) break;
            size_t best = tiles.size();
            int bestLevel = std::numeric_limits<int>::max();
            for (size_t i = 0; i < tiles.size(); ++i) {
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
                Go(State::Close);
            }
            break;
        }

        case State::Close:
            if (!view_.hubShown()) {
                Go(State::Done);
                return false;
            }
            if (finger_.busy()) break;
            // Whatever lies over the screens is closed first.
            if (view_.infoShown())
                finger_.TryPress(view_.infoClose());
            else if (view_.cardPanelShown())
                finger_.TryPress(view_.cardPanelClose());
            else if (view_.purchaseShown())
                finger_.TryPress(view_.purchaseClose());
            else
                finger_.TryPress(view_.closeButton());
            if (late) {
                Log::Warning("sim: the card screens did not close");
                Go(State::Done);
            }
            break;

        case State::Done:
            break;
    }
    return state_ != State::Done;
}

}  // namespace app::sim
