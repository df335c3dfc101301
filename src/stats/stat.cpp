/*
 * Turns a stat's level into a value by linear interpolation and stores the level under the name of
 * the stat's type. Loading and upgrading both set the level first and then derive effectMagnitude
 * from it, so the two stay in step. Only the level is saved.
 */
#include "stats/stat.h"

#include "helpers/saturating.h"
#include "persistence/save_load_manager.h"
#include "platform/log.h"

#include <algorithm>
#include <utility>

namespace Vardo::Stats {

Stat::Stat(std::string name_, std::string description_, platform::Sprite icon_, int32_t maxLevel_,
           float baseValue_, float ceilValue_, StatTypes statType_)
    : statType(statType_),
      baseValue(baseValue_),
      ceilValue(ceilValue_),
      maxLevel(maxLevel_),
      name(std::move(name_)),
      description(std::move(description_)),
      icon(icon_) {}

float Stat::ValueAt(int32_t n) const {
    // a ratio over 0 levels has no meaning; such a stat is taken as fully grown
    if (maxLevel <= 0) return ceilValue;
    // With base 10, ceiling 20 and maxLevel 5, level 2 gives 10 + 10 * 0.4 = 14, and level 7 is
    // clamped to 20. The casts matter: integer division would give 0 below maxLevel.
    const float ratio = std::clamp(static_cast<float>(n) / static_cast<float>(maxLevel), 0.f, 1.f);
    return baseValue + (ceilValue - baseValue) * ratio;
}

void Stat::GetEffectValues(float& from, float& to) const {
    from = ValueAt(level);
    // At maxLevel or above both results are the same, because ValueAt clamps the ratio.
    to = ValueAt(Vardo::Helpers::SaturatingAdd(level, 1));
}

void Stat::Load() {
    if (maxLevel <= 0)
        platform::Log::Warning("Stat '{}' ({}) has maxLevel {}; its value is held at the ceiling",
                               name, StatTypesName(statType), maxLevel);
    level = SaveLoadManager::GetStat(StatTypesName(statType));
    effectMagnitude = ValueAt(level);
}

void Stat::Upgrade() {
    level = Vardo::Helpers::SaturatingAdd(level, 1);
    effectMagnitude = ValueAt(level);
    Save();
}

void Stat::Save() const {
    SaveLoadManager::SetStat(StatTypesName(statType), level);
}

}  // namespace Vardo::Stats
