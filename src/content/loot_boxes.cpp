/*
 * Builds the breakable loot boxes and groups them into sets, each with an unlock level and an
 * icon. BuildBoxSets walks the placement lists and calls BuildBox for each entry; LookOf supplies
 * the life, size, materials, colours and loot that differ between the kinds. The root carries the
 * collider, the animator and the Box component, while the visible model below it is made of
 * separate pieces that are handed to the Box as its shatters. The loot becomes prefabs that bring
 * the break effect with them. Finished boxes are left inactive.
 */
#include "content/loot_boxes.h"

#include "content/anim_kit.h"
#include "content/effects.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/model_kit.h"
#include "content/pickups.h"
#include "content/tuning.h"
#include "content/world_bars.h"
#include "enemies/box.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"

#include <fmt/format.h>

#include <memory>
#include <span>

using namespace platform;

namespace content {

namespace {

using layout::BoxKind;

// Everything that differs between box kinds apart from the arrangement of the pieces. The size is
// the edge length of the cube, and loot only views a tuning table, which must outlive this value.
struct KindLook {
    const char* name;
    float life;
    float size;
    std::shared_ptr<Material> main, trim;
    Color chips, dust;
    std::span<const tuning::loot::Pickup> loot;
};

KindLook LookOf(BoxKind kind) {
    const Materials& m = GameMaterials();
    switch (kind) {
        case BoxKind::MetalBox:
            return {"MetalBox",
                    tuning::boxes::kMetalLife,
                    1.5f,
                    m.steel,
                    m.steelDark,
                    palette::kSteel,
                    palette::kSteelDark,
                    tuning::loot::kMetalBox};
        case BoxKind::Emerald:
            return {"Emerald Box",
                    tuning::boxes::kEmeraldLife,
                    1.6f,
                    m.emerald,
                    m.emeraldCore,
                    palette::kEmerald,
                    Color::Hex(0x9CFFC4),
                    tuning::loot::kEmeraldBox};
        // Crate leaves the switch for the return below. That return also catches a value outside
        // the enum, so every path yields a look.
        case BoxKind::Crate:
            break;
    }
    return {"Crate",
            tuning::boxes::kCrateLife,
            1.35f,
            m.wood,
            m.woodDark,
            palette::kWood,
            palette::kWoodDark,
            tuning::loot::kCrate};
}

/// The squash of the model on each hit ("Hit").
AnimatorControllerPtr HitController() {
    // Built once and shared by all boxes. The clips find their target by name, so the object with
    // the Animator needs a child called "Model".
    static const AnimatorControllerPtr c = [] {
        // The model flattens to 0.84 of its height at 0.06 s, overshoots to 1.06 at 0.14 s and is
        // back at scale 1 at 0.22 s, so the change to the rest clip shows no jump.
        auto squash = std::make_shared<AnimationClip>("BoxHit", 0.22f, false);
        squash->Scale("Model", 0, vec3(1), ClipInterpolation::Smooth)
            .Scale("Model", 0.06f, vec3(1.14f, 0.84f, 1.14f), ClipInterpolation::Smooth)
            .Scale("Model", 0.14f, vec3(0.95f, 1.06f, 0.95f), ClipInterpolation::Smooth)
            .Scale("Model", 0.22f, vec3(1), ClipInterpolation::Smooth);
        auto rest = std::make_shared<AnimationClip>("BoxRest", 0.1f, true);
        rest->Scale("Model", 0, vec3(1));
        auto ctrl = std::make_shared<AnimatorController>("Box");
        ctrl->AddTrigger("Hit");
        ctrl->AddState("Rest", rest);
        ctrl->AddState("Hit", squash);
        // Allowing a transition to itself lets a second hit restart the squash while the first is
        // still playing.
        ctrl->AddAnyStateTransition("Hit").If("Hit").CanTransitionToSelf(true);
        // Exit time 1 means the whole clip has played, so Rest follows without a trigger.
        ctrl->AddTransition("Hit", "Rest").ExitTime(1);
        return ctrl;
    }();
    return c;
}

/// A piece of the box: drawn, and a collider of its own so it bounces once it flies.
SceneObject& Piece(Scene& s, Transform& model, std::string name, Mesh mesh, vec3 position,
                   vec3 scale, const std::shared_ptr<Material>& m, vec3 euler = vec3(0)) {
    MeshRenderer& r = Part(s, model, std::move(name), mesh, position, scale, m, euler);
    // On the pickup layer the piece ignores the player, enemies, projectiles and other pieces, so
    // its collider does not get in their way; the root's collider stands for the intact box.
    r.sceneObject().SetLayer(layers::kPickup);
    r.sceneObject().AddComponent<BoxCollider>();
    return r.sceneObject();
}

/// The eight blocks of a 2 × 2 × 2 stack filling the box; `fn(block, sign)` dresses block i,
/// whose corner of the box lies toward `sign`.
template <typename Dress>
void StackPieces(Scene& s, Transform& model, const KindLook& look, const char* name,
                 std::vector<Ref<SceneObject>>& out, Dress dress) {
    // Half the box's edge, which is also the edge of one block's cell.
    const float h = look.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 (binary 101) gives (1, -1, 1).
        const vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        // The stack stands on y = 0 and is centred on x and z. For a crate of size 1.35, h is
        // 0.675, so the centres lie at ±0.3375 sideways and at heights 0.3375 and 1.0125.
        const vec3 centre(sign.x * h * 0.5f, h + sign.y * h * 0.5f, sign.z * h * 0.5f);
        // Each block is 2% smaller than its cell, which leaves thin seams between neighbours.
        SceneObject& p = Piece(s, model, fmt::format("{} {}", name, i), Mesh::BevelCube, centre,
                               vec3(h * 0.98f), look.main);
        dress(p.transform(), sign);
        // Runs after dress because Piece sets the layer on the block alone; this brings the trim
        // added by dress onto the same layer.
        SetLayerRecursively(p, layers::kPickup);
        out.emplace_back(&p);
    }
}

void CratePieces(Scene& s, Transform& model, const KindLook& look,
                 std::vector<Ref<SceneObject>>& out) {
    // Each block with a plank face, so the crate bursts into chunks; the trim on the outer
    // faces is the frame of the crate.
    StackPieces(s, model, look, "Piece", out, [&](Transform& block, vec3 sign) {
        // Positions are in the block's own units, where a face lies at 0.5. The trim spans 0.39 to
        // 0.51 along x, so it stands 0.01 proud of the face and the two surfaces do not flicker
        // against each other.
        Part(s, block, "Trim", Mesh::Cube, vec3(sign.x * 0.45f, 0, 0), vec3(0.12f, 1.02f, 1.02f),
             look.trim)
            .castShadows = false;
    });
}

void EmeraldPieces(Scene& s, Transform& model, const KindLook& look,
                   std::vector<Ref<SceneObject>>& out) {
    const Materials& m = GameMaterials();
    // Here h is the full size of the box, not half of it as in StackPieces.
    const float h = look.size;
    // A dark stone base and a cluster of glowing crystals.
    for (int i = 0; i < 4; ++i) {
        const vec3 sign((i & 1) ? 1.f : -1.f, 0, (i & 2) ? 1.f : -1.f);
        // At size 1.6 a base block is 0.384 high with its centre at 0.192, so its underside rests
        // on y = 0.
        SceneObject& p = Piece(s, model, "Base " + std::to_string(i), Mesh::BevelCube,
                               vec3(sign.x * h * 0.25f, h * 0.12f, sign.z * h * 0.25f),
                               vec3(h * 0.49f, h * 0.24f, h * 0.49f), m.steelDark);
        out.emplace_back(&p);
    }
    // Each row holds a position as a fraction of the box size, then the tilt as Euler angles. Row
    // 0 is the upright centre crystal, which the loop below treats differently.
    const vec3 crystals[5][2] = {{{0, 0.55f, 0}, {0, 0, 0}},
                                 {{0.25f, 0.45f, 0.15f}, {0, 20, -22}},
                                 {{-0.25f, 0.42f, 0.12f}, {0, -30, 25}},
                                 {{0.1f, 0.4f, -0.27f}, {24, 40, 0}},
                                 {{-0.12f, 0.38f, -0.22f}, {20, -15, -18}}};
    for (int i = 0; i < 5; ++i) {
        // At size 1.6 the centre crystal is 0.75 * 1.6 = 1.2 tall and the others are about 0.86.
        const float scale = i == 0 ? 1.f : 0.72f;
        SceneObject& p = Piece(s, model, "Crystal " + std::to_string(i), Mesh::BevelCube,
                               crystals[i][0] * h, vec3(0.28f, 0.75f, 0.28f) * (h * scale),
                               i == 0 ? look.trim : look.main, crystals[i][1]);
        out.emplace_back(&p);
    }
}

void MetalPieces(Scene& s, Transform& model, const KindLook& look,
                 std::vector<Ref<SceneObject>>& out) {
    // Rivets and a dark band on each plate: a reinforced box.
    StackPieces(s, model, look, "Plate", out, [&](Transform& block, vec3 sign) {
        // The offsets follow sign, so the band sits toward the box's top or bottom and the rivet
        // on its outer upright edge, whichever corner the block fills.
        Part(s, block, "Band", Mesh::Cube, vec3(0, sign.y * 0.4f, 0), vec3(1.03f, 0.16f, 1.03f),
             look.trim)
            .castShadows = false;
        Part(s, block, "Rivet", Mesh::Sphere, vec3(sign.x * 0.5f, 0, sign.z * 0.5f), vec3(0.16f),
             look.trim)
            .castShadows = false;
    });
}

/// The pickup with the burst of the box it came out of: released at the break, the burst
/// plays where the box stood (world-space particles stay when the pickup flies off).
Prefab WithBurst(Prefab pickup, Color chips, Color dust) {
    Prefab burst = effects::BoxBreak(chips, dust);
    // Both prefabs are captured by value, so the result does not depend on the arguments staying
    // alive. It keeps the pickup's name.
    return Prefab(pickup.name(), [pickup, burst](Scene& s) -> SceneObject& {
        SceneObject& o = pickup.Build(s);
        SceneObject& b = burst.Build(s);
        b.transform().SetParent(&o.transform(), false);
        b.transform().SetLocalPosition(vec3(0, -1.2f, 0));
        return o;
    });
}

}  // namespace

// The position is the middle of the box's foot: the collider and the pieces rise from it by the
// full size.
SceneObject& BuildBox(Scene& s, Transform* parent, BoxKind kind, vec3 position, int number) {
    const KindLook look = LookOf(kind);
    SceneObject& root =
        s.CreateObject(std::string(look.name) + " " + std::to_string(number), parent);
    root.SetTag(tags::kBox);
    root.transform().SetPosition(position);
    // Turns the box by a repeatable amount from -15 to 14 degrees, so a row does not look stamped
    // out. Number 5 gives 185 % 30 - 15 = -10.
    root.transform().SetEulerAngles(vec3(0, static_cast<float>((number * 37) % 30 - 15), 0));

    BoxCollider& collider = root.AddComponent<BoxCollider>();
    collider.size = vec3(look.size);
    collider.center = vec3(0, look.size * 0.5f, 0);
    // Kinematic, so hits and contacts do not push the box from its place.
    root.AddComponent<RigidBody>().SetKinematic(true);
    root.AddComponent<Animator>(HitController());

    // The pieces hang under a node of their own so that the squash scales them and leaves the
    // root's collider and the life bars alone.
    SceneObject& model = Node(s, &root.transform(), "Model");
    std::vector<Ref<SceneObject>> pieces;
    switch (kind) {
        case BoxKind::Crate:
            CratePieces(s, model.transform(), look, pieces);
            break;
        case BoxKind::MetalBox:
            MetalPieces(s, model.transform(), look, pieces);
            break;
        case BoxKind::Emerald:
            EmeraldPieces(s, model.transform(), look, pieces);
            break;
    }

    WorldBars bars = MakeWorldBars(s, root.transform(), vec3(0, look.size + 0.55f, 0),
                                   look.size * 0.9f, palette::kUiOrange);
    bars.fast->sceneObject().SetActive(false);
    bars.trailing->sceneObject().SetActive(false);

    Box& box = root.AddComponent<Box>();
    box.life = look.life;
    box.lifeSlider = bars.fast;
    box.lifeSliderSecond = bars.trailing;
    box.hitFX = effects::HitSpark(look.chips);
    // Moves the list into the Box, so pieces must not be read after this line.
    box.shatters = std::move(pieces);
    box.damageNumber.color = Color::White();
    box.damageNumber.size = 0.6f;
    box.collider = &collider;
    box.lerpSpeed = tuning::boxes::kBarLerpSpeed;
    // Each loot entry becomes a prefab of its own, repeated entries included, with the burst in
    // the colours of this kind.
    for (tuning::loot::Pickup p : look.loot)
        box.spawnable.push_back(WithBurst(pickups::ForLoot(p), look.chips, look.dust));

    root.SetActive(false);
    return root;
}

std::vector<Boxes> BuildBoxSets(Scene& s, Transform& parent) {
    const Sprites& sprites = GameSprites();
    std::vector<Boxes> sets;
    // The count runs on across all sets, so no two boxes share a number, which BuildBox uses for
    // both the name and the turn.
    int number = 1;
    auto addSet = [&](int level, std::span<const layout::BoxPlacement> placements, Sprite icon) {
        Boxes set;
        set.unlockedLevel = level;
        set.icon = icon;
        for (const layout::BoxPlacement& p : placements)
            set.levelBoxObjects.emplace_back(&BuildBox(s, &parent, p.kind, p.position, number++));
        sets.push_back(std::move(set));
    };
    addSet(layout::kSetLevels[0], layout::kSetLevel1, sprites.crateIcon);
    addSet(layout::kSetLevels[1], layout::kSetLevel2, sprites.metalIcon);
    addSet(layout::kSetLevels[2], layout::kSetLevel3, sprites.emeraldIcon);
    // Levels and placement lists are paired by hand. The digit in the list's name is not the
    // index: index 3 goes with kSetLevel5, which also reuses the emerald icon.
    addSet(layout::kSetLevels[3], layout::kSetLevel5, sprites.emeraldIcon);
    return sets;
}

}  // namespace content
