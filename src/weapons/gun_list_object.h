/*
 * Ties a roster entry's widgets to one gun by polling it in Update, so the gun need not report its
 * shots.
 */
#pragma once
// One entry of the on-screen gun roster.
#include "platform/core.h"
#include "platform/ui/sprite.h"

#include <string>

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

class Gun;

class GunListObject : public platform::Behaviour {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Image> button;
    platform::Ref<platform::TextLabel> bulletCountText;
    platform::Ref<Gun> connectedGun;
    platform::Sprite active;
    platform::Sprite passive;
    // Set by FillData from the gun's holder, not the gun.
    std::string name;

    void Update() override;
    void FillData();
};
