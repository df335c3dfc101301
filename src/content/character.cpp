/*
 * Assembles the player character as one object tree: a root with the physics, the rig and its
 * animator below it, a target volume, life bars and the evolve object with its weapons. The order
 * follows the dependencies: weapons and gun holders hang from rig bones, so the rig comes first,
 * and the controller comes last because it is wired to the animator, bars, hips and aim point. The
 * aim point alone stands outside the root. The caller gets the controller, the evolve manager and
 * the aim point back.
 */
#include "content/character.h"

#include "content/character_animation.h"
#include "content/effects.h"
#include "content/guns.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/melee_weapons.h"
#include "content/model_kit.h"
#include "content/rig.h"
#include "content/tuning.h"
#include "content/world_bars.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/slider.h"
#include "player/call_parent_func_handler.h"
#include "player/char_controller.h"
#include "player/target_finder.h"
#include "weapons/evolve_manager.h"

using namespace platform;

namespace content {

namespace {

// The rig must be complete before this runs: melee weapons and gun holders are attached to its
// right hand, placeholders to its torso.
EvolveManager& BuildEvolveManager(Scene& s, Transform& root, const Rig& rig) {
    namespace evo = tuning::evolution;
    // Above the head: the level-up popup and the experience popups appear here.
    SceneObject& o = Node(s, &root, "EvolveManager", vec3(0, 2.4f, 0));
    EvolveManager& evolve = o.AddComponent<EvolveManager>();
    std::vector<SceneObject*> weapons = BuildMeleeWeapons(s, *rig.handR);
    // weaponsByLevel and requireExperiencedByLevel are parallel lists, so weapon i belongs to
    // threshold i. A new weapon needs a threshold too.
    LW_ASSERT(weapons.size() == evo::kRequiredExperienceByLevel.size(),
              "one melee weapon per evolution threshold");
    for (SceneObject* w : weapons) evolve.weaponsByLevel.emplace_back(w);
    evolve.requireExperiencedByLevel.assign(evo::kRequiredExperienceByLevel.begin(),
                                            evo::kRequiredExperienceByLevel.end());
    // The first weapon is the starting one, so the list must not be empty.
    evolve.currentWeapon = weapons.front();
    evolve.lerpSpeed = evo::kBarLerpSpeed;
    evolve.damageNumber.text = "LEVEL UP!";
    evolve.damageNumber.color = palette::kExperience;
    evolve.damageNumber.size = 0.75f;
    evolve.damageNumber.riseHeight = 1.6f;
    evolve.damageNumber.lifetime = 1.3f;
    evolve.damageNumber.popScale = 1.8f;
    evolve.damageNumber.spread = 0;

    // Gun holders in the right hand, barrels along the pointing arm; placeholders on the back.
    SceneObject& holders = Node(s, rig.handR, "TempGuns", vec3(0, -0.04f, 0), {90, 0, 0});
    SceneObject& placeholders = Node(s, rig.torso, "GunPlaceHolder", vec3(0, 0.3f, 0));
    // SetLayer covers just the two parent objects; what is built under them gets its layer
    // recursively in the loop.
    placeholders.SetLayer(layers::kPlayer);
    holders.SetLayer(layers::kPlayer);
    int slot = 0;
    // Holders and placeholders are made in the same order, so the same child index means the same
    // gun under both parents. The slot number tells placeholders apart on the back.
    for (const tuning::guns::GunStats* gun : guns::kAll) {
        SetLayerRecursively(guns::BuildGunHolder(s, holders.transform(), *gun), layers::kPlayer);
        SetLayerRecursively(guns::BuildGunPlaceholder(s, placeholders.transform(), *gun, slot++),
                            layers::kPlayer);
    }
    evolve.tempGunParent = &holders.transform();
    evolve.gunPlaceHolder = &placeholders;
    return evolve;
}

}  // namespace

CharacterParts BuildCharacter(Scene& s, vec3 position) {
    namespace tc = tuning::character;
    const Materials& m = GameMaterials();
    CharacterParts parts;

    SceneObject& root = s.CreateObject("Character");
    root.SetLayer(layers::kPlayer);
    root.transform().SetPosition(position);
    // Facing the far end of the arena, where the wave will come from.
    root.transform().SetEulerAngles(vec3(0, -90, 0));

    // The capsule reaches from y = 0 to 2, which puts the root's origin at the feet.
    CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
    capsule.radius = 0.42f;
    capsule.height = 2.f;
    capsule.center = vec3(0, 1.f, 0);
    // Holds the root on the ground once the ragdoll is on (the capsule is off then), so the
    // combat camera that follows it stays above the body.
    SphereCollider& foot = root.AddComponent<SphereCollider>();
    // Radius and centre height are both 0.3, so the sphere touches the ground at the same point as
    // the capsule and lies inside it while the capsule is on.
    foot.radius = 0.3f;
    foot.center = vec3(0, 0.3f, 0);
    RigidBody& body = root.AddComponent<RigidBody>();
    body.SetMass(60);
    // Keeps collisions from tipping the upright body over.
    body.freezeRotation = true;

    RigStyle style;
    style.body = m.character;
    style.limbLayer = layers::kDead;
    style.visualLayer = layers::kPlayer;
    Rig rig = BuildRig(s, root.transform(), style);
    AddEyes(s, rig, m.eyes, layers::kPlayer);
    // The animator sits on the model and not on the root, so the controller is given it by
    // reference below.
    Animator& animator = rig.model->AddComponent<Animator>(animation::CharacterController());
    rig.model->AddComponent<CallParentFuncHandler>();

    Node(s, &root.transform(), "SpawnPoint", vec3(0, 1, 0));

    SceneObject& finderObject = Node(s, &root.transform(), "TargetFinder");
    finderObject.AddComponent<TargetFinder>();
    BoxCollider& volume = finderObject.AddComponent<BoxCollider>();
    volume.size = tc::kTargetVolume;
    // Raised by half its height, so the volume starts at the feet and none of it is below ground.
    volume.center = vec3(0, tc::kTargetVolume.y * 0.5f, 0);
    // As a trigger it detects overlaps without pushing anything away.
    volume.SetTrigger(true);

    WorldBars bars = MakeWorldBars(s, root.transform(), vec3(0, 2.45f, 0), 1.3f, palette::kUiGreen);

    EvolveManager& evolve = BuildEvolveManager(s, root.transform(), rig);

    SceneObject& aim = s.CreateObject("AimPoint");
    // The yaw of -90 turns forward to -x, so this is 4 units ahead and 1 up. Without a parent, the
    // point does not turn or move with the body.
    aim.transform().SetPosition(position + vec3(-4, 1, 0));

    CharController& c = root.AddComponent<CharController>();
    c.animator = &animator;
    c.speed = tc::kSpeed;
    c.rotationSpeed = tc::kRotationSpeed;
    c.meleeAttackRadius = tc::kMeleeAttackRadius;
    // Life and maximum start equal, so the character begins at full health; raise both for a
    // tougher one.
    c.life = tc::kLife;
    c.Maxlife = tc::kLife;
    c.damageFX = effects::CharacterHurt();
    c.dieFX = effects::EnemyDeath();
    c.lifeSlider = bars.fast;
    c.lifeSliderSecond = bars.trailing;
    c.hips = rig.hipsBody;
    c.charMeshs.emplace_back(rig.renderer);
    c.deadMat = m.dead;
    c.meshRenderer = rig.renderer;
    c.middlePointObject = &aim;

    parts.controller = &c;
    parts.evolve = &evolve;
    parts.aimPoint = &aim;
    return parts;
}

}  // namespace content
