/*
 * Copies a gun's icon and holder name into its roster entry on request, then refreshes the shot
 * count and button sprite every frame.
 */
#include "weapons/gun_list_object.h"

#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "weapons/gun.h"

using namespace platform;

void GunListObject::FillData() {
    Gun* gun = connectedGun.get();
    if (!gun) return;
    if (icon) icon->sprite = gun->icon;
    if (Transform* holder = gun->transform().parent()) name = holder->name();
}

void GunListObject::Update() {
    Gun* gun = connectedGun.get();
    if (gun && bulletCountText) bulletCountText->text = std::to_string(gun->bulletCount);
    // The holder's own active flag decides the highlight; without a gun or parent the entry shows
    // passive.
    const Transform* holder = gun ? gun->transform().parent() : nullptr;
    const bool inHand = holder && holder->sceneObject().activeSelf();
    if (button) button->sprite = inHand ? active : passive;
}
