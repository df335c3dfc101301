#pragma once
// What boxes release and what the wallet flies: experience pickups (cyan), gun pickups (yellow),
// the popup shown when experience arrives, the 3D coins and the flat flying icon.
#include "content/tuning.h"
#include "persistence/currency_types.h"
#include "platform/prefab.h"

namespace content::pickups {

platform::Prefab Experience();
platform::Prefab GunPickup(const tuning::guns::GunStats& gun);
/// The pickup template for one entry of a loot table.
platform::Prefab ForLoot(tuning::loot::Pickup pickup);
/// "+1" above the character when experience arrives.
platform::Prefab ExperiencePopup();
/// A currency's 3D coin: its root carries the RigidBody the wallet pools.
platform::Prefab Coin3D(CurrencyTypes type);
/// The flat icon that flies to a counter.
platform::Prefab FloatingIcon();

}  // namespace content::pickups
