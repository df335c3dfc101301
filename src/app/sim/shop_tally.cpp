/*
 * Turns per-frame screen readings into purchase counts by adding up rises against the previous
 * frame.
 */
#include "app/sim/shop_tally.h"

#include "platform/ui/button.h"

#include <algorithm>

namespace app::sim {

// Lists of different length add nothing and only set a new baseline. From {1, 3} to {2, 2} the
// rise is 1: the drop does not cancel it.
int ShopTally::Rises(std::vector<int>& last, const std::vector<int>& now) {
    int rise = 0;
    if (last.size() == now.size())
        for (size_t i = 0; i < now.size(); ++i) rise += std::max(now[i] - last[i], 0);
    last = now;
    return rise;
}

void ShopTally::Observe(uint64_t sceneKey, const CardScreensView* screens,
                        const std::vector<int>& upgradeLevels) {
    if (sceneKey != sceneKey_) {
        sceneKey_ = sceneKey;
        frames_ = 0;
        cards_ += revealed_;
        revealed_ = 0;
    }
    std::vector<int> statLevels;
    int equippedNow = 0;
    if (screens) {
        for (const CardScreensView::StatTile& t : screens->StatTiles())
            statLevels.push_back(t.level.value_or(0));
        equippedNow = screens->SlotsHoldingCards();
        if (screens->purchaseShown()) {
            // The peak is kept: 2, 3, then 1 cards showing count as 3 on closing.
            revealed_ = std::max(revealed_, screens->RevealedCards());
        } else {
            cards_ += revealed_;
            revealed_ = 0;
        }
    }
    // Frames 1 to 30 only move the baselines; cards are counted above, even then.
    if (++frames_ <= kSettleFrames) {
        // Still filling from the saved game: these are the levels to rise from.
        lastUpgrades_ = upgradeLevels;
        lastStats_ = statLevels;
        lastEquipped_ = equippedNow;
        return;
    }
    upgrades_ += Rises(lastUpgrades_, upgradeLevels);
    stats_ += Rises(lastStats_, statLevels);
    equipped_ += std::max(equippedNow - lastEquipped_, 0);
    lastEquipped_ = equippedNow;
}

}  // namespace app::sim
