/*
 * Each public function returns a prefab that pairs a name with a function building the object in a
 * given scene. The experience and gun pickups share one layout: a root with the drop component and
 * animator, a "Model" child with the visible parts, and a shadow beside it. `ForLoot` maps loot
 * entries to these two, and `Experience` also holds the popup prefab. Coins instead carry a
 * physics body, while the popup and the icon are built from UI objects.
 */
#include "content/pickups.h"

#include "content/anim_kit.h"
#include "content/effects.h"
#include "content/guns.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/model_kit.h"
#include "enemies/destroy_after_delay.h"
#include "enemies/drop_object.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "player/always_face_camera.h"
#include "weapons/temp_gun_drop.h"

#include <memory>

using namespace platform;

namespace content::pickups {

namespace {

// One controller serves all pickups. Its clip is given the name "Model", so each pickup must use
// exactly that name for the child holding its visible parts.
AnimatorControllerPtr SpinController() {
    static const AnimatorControllerPtr c =
        anim::Single("PickupSpin", anim::SpinBob("Spin", "Model", 1.6f, 0.25f));
    return c;
}

/// A soft shadow disc under a floating pickup.
void Shadow(Scene& s, Transform& root) {
    // The disc hangs on the root, not on "Model", so it stays outside the spinning and bobbing
    // part.
    MeshRenderer& disc = Part(s, root, "Shadow", Mesh::Cylinder, vec3(0, -1.45f, 0),
                              vec3(0.7f, 0.01f, 0.7f), GameMaterials().shadowRing);
    disc.castShadows = false;
}

}  // namespace

Prefab Experience() {
    return Prefab("Experience", [](Scene& s) -> SceneObject& {
        const Materials& m = GameMaterials();
        SceneObject& o = s.CreateObject("Experience");
        o.SetTag(tags::kDrop);
        o.SetLayer(layers::kPickup);
        DropObject& drop = o.AddComponent<DropObject>();
        // The popup's text is a fixed "+1", so it matches this amount only while it stays 1.
        drop.exp = 1;
        drop.popup = ExperiencePopup();
        drop.powerUpFX = effects::PowerUpAura();
        drop.powerUpVFX = effects::PowerUpBurst();
        o.AddComponent<Animator>(SpinController());
        SceneObject& model = Node(s, &o.transform(), "Model");
        Part(s, model.transform(), "Gem", Mesh::BevelCube, vec3(0), vec3(0.42f), m.experience,
             {45, 0, 45});
        Part(s, model.transform(), "Core", Mesh::Sphere, vec3(0), vec3(0.3f), m.diamond);
        Shadow(s, o.transform());
        return o;
    });
}

Prefab GunPickup(const tuning::guns::GunStats& gun) {
    // The lambda keeps this pointer, not a copy of the stats, so `gun` must outlive the prefab and
    // must not be a temporary.
    const tuning::guns::GunStats* stats = &gun;
    return Prefab(std::string(gun.name) + " Pickup", [stats](Scene& s) -> SceneObject& {
        const Materials& m = GameMaterials();
        SceneObject& o = s.CreateObject(std::string(stats->name) + " Pickup");
        o.SetTag(tags::kGun);
        o.SetLayer(layers::kPickup);
        TempGunDrop& drop = o.AddComponent<TempGunDrop>();
        drop.name = stats->name;
        drop.bullet = stats->refill;
        o.AddComponent<Animator>(SpinController());
        SceneObject& model = Node(s, &o.transform(), "Model");
        // A yellow plate under the gun model reads as "gun pickup" at a glance.
        Part(s, model.transform(), "Plate", Mesh::Cylinder, vec3(0, -0.22f, 0),
             vec3(0.75f, 0.04f, 0.75f), m.gunPickup);
        SceneObject& gunModel = Node(s, &model.transform(), "Gun", vec3(0, 0.05f, 0), {0, 0, 0});
        // Only the gun is enlarged; the plate is a sibling and keeps its own size.
        gunModel.transform().SetLocalScale(vec3(1.6f));
        guns::BuildGunModel(s, gunModel.transform(), *stats);
        Shadow(s, o.transform());
        return o;
    });
}

Prefab ForLoot(tuning::loot::Pickup pickup) {
    using tuning::loot::Pickup;
    switch (pickup) {
        case Pickup::Pistol:
            return GunPickup(tuning::guns::kPistol);
        case Pickup::Blaster:
            return GunPickup(tuning::guns::kBlaster);
        case Pickup::Rifle:
            return GunPickup(tuning::guns::kRifle);
        case Pickup::Experience:
            // Leaving the switch shares the return below, so a value outside the listed cases also
            // yields experience.
            break;
    }
    return Experience();
}

Prefab ExperiencePopup() {
    return Prefab("ExperiencePopup", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("ExperiencePopup");
        o.SetLayer(layers::kPlayer);
        // This delay equals the clip's length of 0.8; change both together, or the popup is cut
        // short or outlives its animation.
        o.AddComponent<DestroyAfterDelay>().delay = 0.8f;
        // Rises and fades by its own clip: the label's scale pops while the object climbs.
        auto clip = std::make_shared<AnimationClip>("PopupRise", 0.8f, false);
        clip->Position("", 0, vec3(0))
            .Position("", 0.8f, vec3(0, 1.2f, 0), ClipInterpolation::Smooth);
        // These keys address the child by the name "Canvas" given below. The canvas is 220 units
        // wide, so it peaks at 1.98 world units at 0.12, settles to 1.43 at 0.3 and shrinks to
        // 0.88 at the end.
        clip->Scale("Canvas", 0, vec3(0.003f))
            .Scale("Canvas", 0.12f, vec3(0.009f))
            .Scale("Canvas", 0.3f, vec3(0.0065f))
            .Scale("Canvas", 0.8f, vec3(0.004f));
        o.AddComponent<Animator>(anim::Single("ExperiencePopup", clip));

        SceneObject& canvasObject = s.CreateUIObject("Canvas", &o.transform());
        canvasObject.SetLayer(layers::kPlayer);
        canvasObject.rectTransform()->SetSizeDelta(vec2(220, 110));
        // This is only the resting scale; the clip's scale keys replace it while the animation
        // plays.
        canvasObject.rectTransform()->SetLocalScale(vec3(0.01f));
        canvasObject.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        canvasObject.AddComponent<AlwaysFaceCamera>();
        TextLabel& label =
            CreateUIText(s, "Text", canvasObject.transform(), vec2(220, 110), "+1", 90);
        label.color = palette::kExperience;
        label.outlineColor = palette::kUiDark;
        // Runs after the label is created, so the text lands on the same layer as its canvas.
        SetLayerRecursively(canvasObject, layers::kPlayer);
        return o;
    });
}

Prefab Coin3D(CurrencyTypes type) {
    // `type` is captured by value, so the prefab does not depend on the caller's variable.
    return Prefab(std::string(CurrencyTypesName(type)) + " Coin", [type](Scene& s) -> SceneObject& {
        const Materials& m = GameMaterials();
        SceneObject& o = s.CreateObject(std::string(CurrencyTypesName(type)) + " Coin");
        o.SetLayer(layers::kPickup);
        auto& collider = o.AddComponent<SphereCollider>();
        // One sphere serves all four shapes; its diameter of 0.36 matches the width of the gold
        // coin.
        collider.radius = 0.18f;
        RigidBody& rb = o.AddComponent<RigidBody>();
        // The wallet bursts coins with forces sized for a body of about 1 kg.
        rb.SetMass(1);
        rb.angularDrag = 0.3f;
        // Each case adds only the visible part. A new currency needs its own case, or its coin
        // will have a body and collider but nothing to draw.
        switch (type) {
            case CurrencyTypes::Gem:
                Part(s, o.transform(), "Gem", Mesh::BevelCube, vec3(0), vec3(0.26f), m.gem,
                     {45, 0, 45});
                break;
            case CurrencyTypes::Diamond:
                Part(s, o.transform(), "Diamond", Mesh::Cone, vec3(0), {0.32f, 0.34f, 0.32f},
                     m.diamond, {180, 0, 0});
                break;
            case CurrencyTypes::Cubes:
                Part(s, o.transform(), "Cube", Mesh::BevelCube, vec3(0), vec3(0.28f), m.cube);
                break;
            case CurrencyTypes::Coins:
                // The quarter turn stands the flat cylinder on its edge, with its faces along z.
                Part(s, o.transform(), "Coin", Mesh::Cylinder, vec3(0), {0.36f, 0.04f, 0.36f},
                     m.gold, {90, 0, 0});
                break;
        }
        return o;
    });
}

Prefab FloatingIcon() {
    return Prefab("FloatingIcon", [](Scene& s) -> SceneObject& {
        // The icon is created with no parent and no sprite, so the code that uses it has to supply
        // both.
        SceneObject& o = s.CreateUIObject("FloatingIcon");
        o.rectTransform()->SetSizeDelta(vec2(150));
        Image& image = o.AddComponent<Image>();
        // Keeps the flying icon from catching touches meant for the controls it passes over.
        image.raycastTarget = false;
        // The rect is a 150 by 150 square, so this stops a sprite of another shape from being
        // stretched.
        image.preserveAspect = true;
        return o;
    });
}

}  // namespace content::pickups
