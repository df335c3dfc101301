/*
 * Builds everything a gun needs from one GunStats entry: the model, the icon, the bullet, the
 * dropped prop, the working gun in the hand and the display copy on the back. The gun's name picks
 * between rifle and blaster, and any other name gets the pistol. BuildGunHolder ties it together:
 * it builds the model, keeps the returned muzzle as the spawn point and stores the bullet, prop
 * and flash prefabs on the gun. Holders and placeholders start inactive and must be switched on by
 * their user.
 */
#include "content/guns.h"

#include "content/anim_kit.h"
#include "content/effects.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/model_kit.h"
#include "enemies/destroy_after_delay.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "weapons/bullet.h"
#include "weapons/gun.h"

#include <cstring>
#include <memory>

using namespace platform;

namespace content::guns {

namespace {

using tuning::guns::GunStats;

// Compares the text of the names, not addresses, so a copied GunStats still matches. Both names
// must be non-null, and no two kinds may share one.
bool Is(const GunStats& gun, const GunStats& kind) {
    return std::strcmp(gun.name, kind.name) == 0;
}

/// The recoil of the holder on the trigger "Fire".
AnimatorControllerPtr RecoilController() {
    static const AnimatorControllerPtr controller = [] {
        auto kick = std::make_shared<AnimationClip>("Recoil", 0.12f, false);
        // The empty path is the holder itself: it jumps back 0.09 and tips by 8 degrees in 0.03
        // seconds, then eases home over the next 0.09. These are absolute local values, so the
        // holder has to rest at its parent's origin; an offset given to it would be overwritten.
        kick->Position("", 0, vec3(0))
            .Position("", 0.03f, vec3(0, 0.02f, -0.09f))
            .Position("", 0.12f, vec3(0), ClipInterpolation::Smooth);
        kick->Rotation("", 0, vec3(0))
            .Rotation("", 0.03f, vec3(-8, 0, 0))
            .Rotation("", 0.12f, vec3(0));
        auto rest = std::make_shared<AnimationClip>("Rest", 0.1f, true);
        rest->Position("", 0, vec3(0)).Rotation("", 0, vec3(0));
        auto c = std::make_shared<AnimatorController>("GunHolder");
        c->AddTrigger("Fire");
        c->AddState("Rest", rest);
        c->AddState("Recoil", kick);
        // Allowing a transition to itself lets a shot fired during the 0.12 second kick restart
        // it.
        c->AddAnyStateTransition("Recoil").If("Fire").CanTransitionToSelf(true);
        c->AddTransition("Recoil", "Rest").ExitTime(1);
        return c;
    }();
    return controller;
}

}  // namespace

// Adds the parts straight under parent and returns the muzzle node, from which shots leave.
// Scaling parent therefore moves the muzzle along with the model.
Transform& BuildGunModel(Scene& scene, Transform& parent, const GunStats& gun) {
    const Materials& m = GameMaterials();
    if (Is(gun, tuning::guns::kRifle)) {
        Part(scene, parent, "Body", Mesh::BevelCube, {0, 0.02f, 0.05f}, {0.12f, 0.15f, 0.55f},
             m.gunBody);
        Part(scene, parent, "Barrel", Mesh::Cylinder, {0, 0.04f, 0.5f}, {0.06f, 0.22f, 0.06f},
             m.gunMetal, {90, 0, 0});
        Part(scene, parent, "Scope", Mesh::Cylinder, {0, 0.14f, 0.1f}, {0.07f, 0.1f, 0.07f},
             m.diamond, {90, 0, 0});
        Part(scene, parent, "Stock", Mesh::BevelCube, {0, -0.03f, -0.28f}, {0.1f, 0.16f, 0.2f},
             m.handle);
        Part(scene, parent, "Grip", Mesh::BevelCube, {0, -0.12f, -0.08f}, {0.08f, 0.18f, 0.1f},
             m.gunBody, {15, 0, 0});
        // At the barrel's height, 0.04, and ahead of its centre; move it whenever the barrel is
        // moved or resized.
        return Node(scene, &parent, "Muzzle", {0, 0.04f, 0.74f}).transform();
    }
    if (Is(gun, tuning::guns::kBlaster)) {
        Part(scene, parent, "Body", Mesh::BevelCube, {0, 0.03f, 0.05f}, {0.16f, 0.18f, 0.36f},
             m.cube);
        Part(scene, parent, "Barrel", Mesh::Cylinder, {0, 0.05f, 0.3f}, {0.09f, 0.1f, 0.09f},
             m.gunMetal, {90, 0, 0});
        Part(scene, parent, "Tank", Mesh::Sphere, {0, 0.15f, -0.05f}, {0.13f, 0.13f, 0.13f},
             m.bullet);
        Part(scene, parent, "Grip", Mesh::BevelCube, {0, -0.12f, -0.05f}, {0.08f, 0.18f, 0.1f},
             m.gunBody, {15, 0, 0});
        return Node(scene, &parent, "Muzzle", {0, 0.05f, 0.42f}).transform();
    }
    // Reached by the pistol and by every name not matched above, so a new gun needs its own branch
    // here and in Icon.
    Part(scene, parent, "Body", Mesh::BevelCube, {0, 0.03f, 0.06f}, {0.1f, 0.13f, 0.3f}, m.gunBody);
    Part(scene, parent, "Slide", Mesh::BevelCube, {0, 0.1f, 0.07f}, {0.09f, 0.05f, 0.28f},
         m.gunPickup);
    Part(scene, parent, "Grip", Mesh::BevelCube, {0, -0.1f, -0.04f}, {0.08f, 0.18f, 0.1f},
         m.gunBody, {15, 0, 0});
    return Node(scene, &parent, "Muzzle", {0, 0.06f, 0.25f}).transform();
}

Sprite Icon(const GunStats& gun) {
    const Sprites& s = GameSprites();
    if (Is(gun, tuning::guns::kRifle)) return s.rifleIcon;
    if (Is(gun, tuning::guns::kBlaster)) return s.blasterIcon;
    return s.pistolIcon;
}

Prefab Bullet(const GunStats& gun) {
    // Copied out so that the prefab does not depend on gun staying alive. Damage is not passed on
    // here; it is kept on the gun.
    const float speed = gun.bulletSpeed;
    const bool heavy = Is(gun, tuning::guns::kRifle);
    return Prefab(std::string(gun.name) + " Bullet", [speed, heavy](Scene& s) -> SceneObject& {
        const Materials& m = GameMaterials();
        SceneObject& o = s.CreateObject("Bullet");
        o.SetLayer(layers::kProjectile);
        // The leading colons are needed because the function Bullet hides the component type of
        // the same name in this namespace.
        auto& shot = o.AddComponent<::Bullet>();
        shot.speed = speed;
        auto& hit = o.AddComponent<SphereCollider>();
        // Wider than the visible core, 0.3 against 0.13 for the rifle, so near misses still count
        // as hits.
        hit.radius = heavy ? 0.3f : 0.22f;
        // A trigger reports contacts without pushing what it touches.
        hit.SetTrigger(true);
        // Removes shots that never hit anything.
        o.AddComponent<DestroyAfterDelay>().delay = tuning::guns::kBulletLifetime;
        const float r = heavy ? 0.13f : 0.09f;
        // The capsule is stretched along its own axis, 0.13 * 2.5 = 0.325 for the rifle, then
        // turned by 90 degrees to lie along the flight direction.
        Part(s, o.transform(), "Core", Mesh::Capsule, vec3(0), {r, r * 2.5f, r}, m.bullet,
             {90, 0, 0})
            .castShadows = false;
        Part(s, o.transform(), "Glow", Mesh::Sphere, vec3(0, 0, -0.05f), vec3(r * 3.2f),
             m.bulletGlow)
            .castShadows = false;
        return o;
    });
}

Prefab Prop(const GunStats& gun) {
    // Only the address is kept, so gun must outlive the prefab; a temporary GunStats would leave
    // it dangling when the prop spawns.
    const GunStats* stats = &gun;
    return Prefab(std::string(gun.name) + " Prop", [stats](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject(std::string(stats->name) + " Prop");
        o.SetLayer(layers::kPickup);
        BuildGunModel(s, o.transform(), *stats);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = vec3(0.16f, 0.25f, 0.5f);
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.SetMass(2.5f);
        rb.angularDrag = 0.5f;
        o.AddComponent<DestroyAfterDelay>().delay = 2.5f;
        return o;
    });
}

SceneObject& BuildGunHolder(Scene& scene, Transform& parent, const GunStats& gun) {
    // Holder and model are separate nodes because the recoil animation writes the holder's
    // position and rotation, while scaling is done on the model.
    SceneObject& holder = Node(scene, &parent, gun.name);
    holder.AddComponent<Animator>(RecoilController());
    SceneObject& model = Node(scene, &holder.transform(), "Model");
    Transform& muzzle = BuildGunModel(scene, model.transform(), gun);
    // The equip step grows the model by half again, so it is authored at two thirds.
    model.transform().SetLocalScale(vec3(1.f / 1.5f));
    ::Gun& g = model.AddComponent<::Gun>();
    g.fireRate = gun.fireRate;
    // Prefabs are stored on the gun, so nothing is spawned until they are used. Prop keeps the
    // address of gun, which extends its lifetime rule to callers of this function.
    g.bullet = Bullet(gun);
    g.damage = gun.damage;
    g.spawnPoint = &muzzle;
    g.bulletCount = gun.bulletCount;
    g.muzzleFX = effects::MuzzleFlash();
    g.power = gun.power;
    g.prop = Prop(gun);
    g.icon = Icon(gun);
    g.range = gun.range;
    // The damage-number popup is reused for a fixed message: neither text has a place for a value.
    g.damageNumber.text = "EMPTY";
    g.damageNumber.numberFormat = "EMPTY!";
    g.damageNumber.color = palette::kGunPickup;
    g.damageNumber.size = 0.5f;
    g.damageNumber.lifetime = 1.f;
    // Done last, after the gun is fully set up.
    holder.SetActive(false);
    return holder;
}

SceneObject& BuildGunPlaceholder(Scene& scene, Transform& parent, const GunStats& gun, int slot) {
    // Fanned out across the back, barrels up.
    const float x = (static_cast<float>(slot) - 1.f) * 0.22f;
    // Slots 0, 1 and 2 give x = -0.22, 0 and 0.22 with rolls of 18, 0 and -18 degrees, so slot 1
    // is the middle and the outer two tilt opposite ways.
    SceneObject& holder = Node(scene, &parent, gun.name, {x, 0.25f, -0.25f},
                               {-90, 0, static_cast<float>(slot - 1) * -18.f});
    SceneObject& model = Node(scene, &holder.transform(), "Model");
    // The returned muzzle is ignored: this copy has no gun component and cannot fire.
    BuildGunModel(scene, model.transform(), gun);
    // The collection tween settles the placeholder at two thirds of the manager's scale.
    model.transform().SetLocalScale(vec3(1.2f));
    holder.SetActive(false);
    return holder;
}

}  // namespace content::guns
