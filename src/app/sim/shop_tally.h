#pragma once
// What was bought during an attempt, read off the screen as a player would see it, whoever
// pressed the buttons (the bot, or a replay of its input): in-run upgrades (the rise of the
// upgrade buttons' "Level N"), stat upgrades (the rise of the stat tiles' "Level N"), cards
// from packs (the cards face up in the purchase panel) and cards put into equip slots (the
// rise in slots that show a card). A scene's first frames fill these from the saved game, so
// each scene is counted from the moment it has settled.
#include "app/sim/card_screens_view.h"

#include <cstdint>
#include <vector>

namespace app::sim {

class ShopTally {
public:
    /// Frames a newly shown scene is given to fill its labels before rises count.
    static constexpr int kSettleFrames = 30;

    /// A new attempt: every count back to 0.
    void Reset() { *this = ShopTally(); }
    /// One frame of the scene `sceneKey` (a new key: a newly loaded scene), with its card
    /// screens (none in a scene without them) and its upgrade buttons' levels (empty where
    /// there are none).
    void Observe(uint64_t sceneKey, const CardScreensView* screens,
                 const std::vector<int>& upgradeLevels);

    int upgrades() const { return upgrades_; }
    int stats() const { return stats_; }
    /// Cards revealed, counted once their purchase panel closes (or its scene goes).
    int cards() const { return cards_ + revealed_; }
    int equipped() const { return equipped_; }

private:
    /// Adds the rise of each entry of `now` over `last`, then keeps `now`.
    static int Rises(std::vector<int>& last, const std::vector<int>& now);

    uint64_t sceneKey_ = 0;
    int frames_ = 0;
    std::vector<int> lastUpgrades_, lastStats_;
    int lastEquipped_ = 0;
    int revealed_ = 0;
    int upgrades_ = 0, stats_ = 0, cards_ = 0, equipped_ = 0;
};

}  // namespace app::sim
