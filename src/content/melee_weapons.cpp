/*
 * Builds eight hand-held weapons in level order and returns pointers to their roots. Every weapon
 * goes through the same steps: `Weapon` creates the root with its damage and animator plus a
 * scaled grip, then `Handle`, `Blade` and `Part` hang primitives on that grip. Parts are laid out
 * along the grip's +z in unscaled units. Once all of them exist, one last pass moves every root
 * and its parts to the player layer.
 */
#include "content/melee_weapons.h"

#include "content/anim_kit.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/model_kit.h"
#include "content/tuning.h"
#include "platform/animation/animator.h"
#include "platform/render/mesh_renderer.h"
#include "weapons/melee_weapon.h"

#include <memory>

using namespace platform;

namespace content {

namespace {

// Built on the first call and then shared by every weapon's animator.
AnimatorControllerPtr BuffController() {
    static const AnimatorControllerPtr c = anim::Pop("MeleeBuff", "TakeBuff", "", 1.35f, 0.25f);
    return c;
}

// Weapons read bigger than life: a toy sword must show at phone size.
constexpr float kWeaponScale = 1.5f;

/// The weapon's root (its buff animation scales it) and, below it, the grip its parts hang on.
struct WeaponRoot {
    SceneObject& root;
    Transform& grip;
};

WeaponRoot Weapon(Scene& s, Transform& hand, int level, std::string name) {
    SceneObject& w = Node(s, &hand, "Weapon " + std::to_string(level) + " " + std::move(name),
                          vec3(0, -0.02f, 0.02f));
    // Damage runs from 1 for the level 0 stick up to 8 for the level 7 blade.
    w.AddComponent<MeleeWeapon>().damage = static_cast<float>(level + 1);
    w.AddComponent<Animator>(BuffController());
    SceneObject& grip = Node(s, &w.transform(), "Grip");
    // The size factor sits on the grip, not the root, because the buff animation drives the root's
    // scale and would override it there.
    grip.transform().SetLocalScale(vec3(kWeaponScale));
    if (level > 0) w.SetActive(false);
    return {w, grip.transform()};
}

// The quarter turn about x lays the cylinder along z. The 0.12 shift leaves a short stub behind
// the hand: a length of 0.8 puts the centre at 0.28.
void Handle(Scene& s, Transform& w, float length, const std::shared_ptr<Material>& m) {
    Part(s, w, "Handle", Mesh::Cylinder, {0, 0, length * 0.5f - 0.12f},
         {0.07f, length * 0.5f, 0.07f}, m, {90, 0, 0});
}

// `from` is where the blade leaves the guard, and the tip adds 0.16 beyond `length`. For the
// sword, 0.15 and 0.62 put the blade's centre at 0.46, its end at 0.77 and the point at 0.93, all
// before the grip's scale.
void Blade(Scene& s, Transform& w, float from, float length, float width,
           const std::shared_ptr<Material>& m) {
    Part(s, w, "Blade", Mesh::BevelCube, {0, 0, from + length * 0.5f}, {0.05f, width, length}, m);
    Part(s, w, "Tip", Mesh::Wedge, {0, 0, from + length + 0.08f}, {0.05f, width, 0.16f}, m,
         {0, 180, 0});
}

}  // namespace

std::vector<SceneObject*> BuildMeleeWeapons(Scene& s, Transform& hand) {
    const Materials& m = GameMaterials();
    // The index is the evolution level, so the blocks below must stay in level order.
    std::vector<SceneObject*> weapons;

    WeaponRoot stick = Weapon(s, hand, 0, "Stick");
    Handle(s, stick.grip, 0.8f, m.trunk);
    Part(s, stick.grip, "Knot", Mesh::Sphere, {0, 0, 0.55f}, vec3(0.13f), m.woodDark);
    weapons.push_back(&stick.root);

    WeaponRoot club = Weapon(s, hand, 1, "Club");
    Handle(s, club.grip, 0.5f, m.handle);
    Part(s, club.grip, "Head", Mesh::Capsule, {0, 0, 0.5f}, {0.22f, 0.28f, 0.22f}, m.wood,
         {90, 0, 0});
    weapons.push_back(&club.root);

    WeaponRoot sword = Weapon(s, hand, 2, "Sword");
    Handle(s, sword.grip, 0.3f, m.handle);
    Part(s, sword.grip, "Guard", Mesh::BevelCube, {0, 0, 0.12f}, {0.08f, 0.34f, 0.07f}, m.gold);
    Blade(s, sword.grip, 0.15f, 0.62f, 0.13f, m.blade);
    weapons.push_back(&sword.root);

    WeaponRoot axe = Weapon(s, hand, 3, "Axe");
    Handle(s, axe.grip, 0.8f, m.handle);
    // The turn about x swaps the y and z sizes: 0.34 runs along the handle and 0.3 sticks out,
    // from y 0.01 to 0.31, so the head sits on one side only.
    Part(s, axe.grip, "Head", Mesh::Wedge, {0, 0.16f, 0.56f}, {0.06f, 0.34f, 0.3f}, m.blade,
         {-90, 0, 0});
    weapons.push_back(&axe.root);

    WeaponRoot hammer = Weapon(s, hand, 4, "Hammer");
    Handle(s, hammer.grip, 0.85f, m.handle);
    // Turned about y, the 0.42 side lies across the handle.
    Part(s, hammer.grip, "Head", Mesh::BevelCube, {0, 0, 0.62f}, {0.3f, 0.3f, 0.42f}, m.steel,
         {0, 90, 0});
    weapons.push_back(&hammer.root);

    WeaponRoot great = Weapon(s, hand, 5, "Greatsword");
    Handle(s, great.grip, 0.35f, m.handle);
    Part(s, great.grip, "Guard", Mesh::BevelCube, {0, 0, 0.14f}, {0.09f, 0.44f, 0.08f},
         m.steelDark);
    Blade(s, great.grip, 0.18f, 0.95f, 0.18f, m.blade);
    weapons.push_back(&great.root);

    WeaponRoot flame = Weapon(s, hand, 6, "Flame Blade");
    Handle(s, flame.grip, 0.35f, m.woodDark);
    Part(s, flame.grip, "Guard", Mesh::BevelCube, {0, 0, 0.14f}, {0.09f, 0.42f, 0.08f}, m.gold);
    Blade(s, flame.grip, 0.18f, 1.f, 0.2f, m.flame);
    weapons.push_back(&flame.root);

    WeaponRoot legend = Weapon(s, hand, 7, "Legend Blade");
    Handle(s, legend.grip, 0.35f, m.gem);
    Part(s, legend.grip, "Guard", Mesh::Torus, {0, 0, 0.15f}, vec3(0.45f), m.gold, {90, 0, 0});
    Blade(s, legend.grip, 0.18f, 1.15f, 0.22f, m.legend);
    weapons.push_back(&legend.root);

    // This compares the level table with a literal, not with the vector, so a new level needs both
    // a weapon block above and a new number here.
    static_assert(tuning::evolution::kRequiredExperienceByLevel.size() == 8,
                  "one melee weapon per evolution level");
    for (SceneObject* w : weapons) SetLayerRecursively(*w, layers::kPlayer);
    return weapons;
}

}  // namespace content
