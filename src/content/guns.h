#pragma once
// The temporary guns: their models, holders in the hand, placeholders on the back, bullets,
// muzzle flashes, thrown-away props and roster icons.
#include "content/tuning.h"
#include "platform/core.h"
#include "platform/ui/sprite.h"

#include <array>

namespace content::guns {

/// Every gun of the game, weakest first.
inline constexpr std::array<const tuning::guns::GunStats*, 3> kAll = {
    &tuning::guns::kPistol, &tuning::guns::kBlaster, &tuning::guns::kRifle};

/// The gun's model under `parent`, barrel along +z; returns the muzzle.
platform::Transform& BuildGunModel(platform::Scene& scene, platform::Transform& parent,
                                   const tuning::guns::GunStats& gun);
platform::Sprite Icon(const tuning::guns::GunStats& gun);
platform::Prefab Bullet(const tuning::guns::GunStats& gun);
/// The loose copy thrown away when the gun is empty.
platform::Prefab Prop(const tuning::guns::GunStats& gun);

/// The holder named like the gun under the manager's `tempGunParent`, inactive until the gun
/// is equipped; its first child carries the Gun.
platform::SceneObject& BuildGunHolder(platform::Scene& scene, platform::Transform& parent,
                                      const tuning::guns::GunStats& gun);
/// The placeholder named like the holder under the manager's `gunPlaceHolder`, shown while
/// the gun is collected but not in the hand.
platform::SceneObject& BuildGunPlaceholder(platform::Scene& scene, platform::Transform& parent,
                                           const tuning::guns::GunStats& gun, int slot);

}  // namespace content::guns
