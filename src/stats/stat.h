#pragma once
// A permanent stat: a level stored in the preference store and a value that grows linearly
// from `baseValue` at level 0 to `ceilValue` at `maxLevel` and stays there. Stat objects are
// shared (std::shared_ptr) between the catalogue, the shop tiles and every reader, so a level
// raised through one is seen by all.
#include "platform/ui/sprite.h"
#include "stats/stat_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vardo::Stats {

class Stat {
public:
    StatTypes statType = StatTypes::Attack;
    float baseValue = 0;
    float ceilValue = 0;
    /// The current value, recomputed whenever the level is loaded or raised.
    float effectMagnitude = 0;
    int32_t level = 0;
    /// Level at which the value reaches ceilValue. Authored at least 1; a stat authored with
    /// 0 or less counts as already at its ceiling.
    int32_t maxLevel = 1;
    std::string name;
    std::string description;
    platform::Sprite icon;

    Stat() = default;
    /// Level and value stay 0 until Init.
    Stat(std::string name, std::string description, platform::Sprite icon, int32_t maxLevel,
         float baseValue, float ceilValue, StatTypes statType);

    StatTypes StatType() const { return statType; }
    int32_t MaxLevel() const { return maxLevel; }
    int32_t Level() const { return level; }
    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }
    platform::Sprite Icon() const { return icon; }
    int32_t ID() const { return id_; }

    /// Loads the stored level ("Stat_" + type name) and recomputes the value.
    void Init() { Load(); }
    float GetEffect() const { return effectMagnitude; }
    /// The value at the current level and one level higher.
    void GetEffectValues(float& from, float& to) const;
    /// One level more (no upper bound: the caller keeps purchases within maxLevel), the value
    /// recomputed, the level stored.
    void Upgrade();
    void Assign(int32_t id) { id_ = id; }
    /// The value at level `n`: base + (ceil - base) * clamp01(n / maxLevel), in single
    /// precision; ceilValue when maxLevel is 0 or less.
    float ValueAt(int32_t n) const;

private:
    void Load();
    void Save() const;
    int32_t id_ = 0;
};

using StatPtr = std::shared_ptr<Stat>;

}  // namespace Vardo::Stats
