#pragma once
// The scene's stat shop and the place other code reads stat values. One purchase unit per
// upgradeable stat drives one tile; buying pays the unit's price from the wallet, raises the
// stat's stored level and raises the price of the next purchase. A unit's purchase count and
// price are not stored: each scene load derives them from the stat's stored level, so a stat
// gets dearer as it rises and the buy gate agrees with the tile's level after a reload.
#include "persistence/currency_types.h"
#include "platform/core.h"
#include "stats/stat.h"
#include "stats/stats_db.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vardo::Stats {

class StatUI;

class StatsHandler : public platform::Behaviour {
public:
    /// One purchasable stat: what it sells, how its values read on the tile, and its price.
    class StatUnit {
    public:
        /// The unit's own index in the handler's `stats`.
        int32_t id = 0;
        StatTypes statType = StatTypes::Attack;
        /// The catalogue's stat, found by Init.
        StatPtr stat;
        /// Purchases made through this unit: the stat's stored level once Init has run.
        int32_t level = 0;
        std::string prefix;
        std::string suffix;
        /// Factor applied to the stat value for display.
        float UITextMultiplier = 1;
        /// Added to the displayed values, and to the price after each purchase.
        float offset = 0;
        /// Display values with ToUnitString instead of one decimal place.
        bool isUsingUnitText = false;
        platform::Ref<StatUI> statUI;
        /// Price of the next purchase. Authored as the price of the first level; Init adds
        /// `offset` for each level the stat already has.
        float price = 0;

        StatUnit() = default;
        /// A unit for `stat` on `statUI`, which it initialises.
        StatUnit(const StatPtr& stat, StatUI& statUI);

        /// Finds and loads the catalogue stat, takes the purchase count and price from its
        /// stored level, and hooks the tile's purchase event (handler's Awake).
        void Init(StatsHandler& handler);
        /// One purchase, raised through the tile. Pays without asking: the tile's
        /// interactable state is the only gate.
        void Buy();
        void UpdatePurchaseUI();
        /// The from and to texts for `stat`'s level and the next one.
        void SetText(const Stat& stat);
        bool CanBuy() const { return stat && level < stat->MaxLevel(); }
        StatTypes StatType() const { return statType; }
        float GetEffect() const { return stat ? stat->effectMagnitude : 0.f; }
        /// The number the tile shows for the stat at level `n`, before its prefix and suffix:
        /// offset + UITextMultiplier × the stat's value at n.
        float Shown(int32_t n) const;
        operator StatPtr() const { return stat; }

    private:
        std::string Number(float shown) const;
    };

    static inline platform::Ref<StatsHandler> Instance;

    std::vector<StatUnit> stats;
    std::shared_ptr<StatsDB> statsDB;
    /// Raised after every upgrade and by UpdateStats.
    platform::Action OnStatChanged;

    explicit StatsHandler(CurrencyTypes buyCurrencyType = CurrencyTypes::Coins)
        : buyCurrencyType_(buyCurrencyType) {}

    /// The currency every stat upgrade is paid in.
    CurrencyTypes BuyCurrencyType() const { return buyCurrencyType_; }

    /// This handler, or the scene's (inactive ones included) when the slot is empty.
    static StatsHandler* GetInstance();

    /// Publishes itself and initialises every unit (the stats load their stored levels).
    void Awake() override;
    /// Writes every tile's texts, follows the wallet's changes and refreshes the tiles.
    void Start() override;

    /// The catalogue stat's current value; 0 with an error log when the catalogue lacks it.
    float GetStatValue(StatTypes statType) const;
    /// The number the first tile selling `statType` shows for the stat's current level; none
    /// when no tile sells it.
    std::optional<float> GetShownValue(StatTypes statType) const;
    StatPtr GetStat(StatTypes statType) const;
    /// Upgrade on unit i's stat, its texts refreshed, OnStatChanged raised.
    void UpgradeStat(int i);
    void UpdateStats() { OnStatChanged.Invoke(); }

private:
    void UpdatePurchaseUI();
    CurrencyTypes buyCurrencyType_;
};

}  // namespace Vardo::Stats
