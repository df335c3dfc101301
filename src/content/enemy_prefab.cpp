#include "content/enemy_prefab.h"

#include "content/character_animation.h"
#include "content/effects.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/model_kit.h"
#include "content/rig.h"
#include "content/tuning.h"
#include "content/world_bars.h"
#include "enemies/enemy.h"
#include "enemies/enemy_call_parent_fonc.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/slider.h"

using namespace platform;

namespace content {

namespace {

// The enemy's pivot stands this high above the ground once it has risen.
constexpr float kPivotHeight = 0.8f;

/// The club: a "Collider" child keeps its own body and collider while the ragdoll is off, so
/// it stays in the hand; at death it falls loose on its own.
void Club(Scene& s, Transform& hand) {
    const Materials& m = GameMaterials();
    SceneObject& club = Node(s, &hand, "Collider", vec3(0, -0.02f, 0.02f));
    club.SetLayer(layers::kDead);
    BoxCollider& box = club.AddComponent<BoxCollider>();
    box.size = vec3(0.2f, 0.2f, 0.85f);
    box.center = vec3(0, 0, 0.32f);
    RigidBody& rb = club.AddComponent<RigidBody>();
    rb.SetKinematic(true);
    rb.SetMass(3);
    Part(s, club.transform(), "Grip", Mesh::Cylinder, {0, 0, 0.05f}, {0.08f, 0.18f, 0.08f},
         m.woodDark, {90, 0, 0});
    Part(s, club.transform(), "Head", Mesh::Capsule, {0, 0, 0.45f}, {0.2f, 0.28f, 0.2f}, m.woodDark,
         {90, 0, 0});
    Part(s, club.transform(), "Spike", Mesh::Cone, {0, 0.12f, 0.5f}, vec3(0.09f), m.steel);
}

void Horns(Scene& s, const Rig& rig) {
    const Materials& m = GameMaterials();
    for (float side : {-1.f, 1.f}) {
        MeshRenderer& horn = Part(s, *rig.head, side < 0 ? "HornL" : "HornR", Mesh::Cone,
                                  vec3(side * 0.2f, 0.58f, 0.05f), vec3(0.12f, 0.22f, 0.12f),
                                  m.enemyDark, {0, 0, -side * 25});
        horn.sceneObject().SetLayer(layers::kEnemy);
    }
}

}  // namespace

Prefab EnemyPrefab() {
    return Prefab("Enemy", [](Scene& s) -> SceneObject& {
        namespace te = tuning::enemy;
        const Materials& m = GameMaterials();
        SceneObject& root = s.CreateObject("Enemy");
        root.SetTag(tags::kEnemy);
        root.SetLayer(layers::kEnemy);

        // The body only matters while the agent drives the enemy (it is kinematic during the rise
        // and removed at death), and the agent holds it on the ground: it needs no gravity, and
        // the capsule stops short of the floor so that a packed wave has no ground contacts to
        // solve, only the pushes between bodies.
        CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
        capsule.radius = 0.45f;
        capsule.height = 1.8f;
        capsule.center = vec3(0, 0.3f, 0);
        RigidBody& body = root.AddComponent<RigidBody>();
        body.SetMass(50);
        body.SetUseGravity(false);
        body.freezeRotation = true;

        NavAgent& agent = root.AddComponent<NavAgent>();
        agent.speed = te::kNavSpeed;
        agent.acceleration = te::kNavAcceleration;
        agent.angularSpeed = 540;
        agent.radius = 0.45f;
        agent.height = 2.f;
        agent.stoppingDistance = te::kNavStoppingDistance;
        agent.baseOffset = kPivotHeight;
        agent.SetEnabled(false);

        RigStyle style;
        style.body = m.enemy;
        style.scale = 1.08f;
        style.bulk = 1.15f;
        style.limbLayer = layers::kDead;
        style.visualLayer = layers::kEnemy;
        Rig rig = BuildRig(s, root.transform(), style);
        rig.model->transform().SetLocalPosition(vec3(0, -kPivotHeight, 0));
        AddEyes(s, rig, m.eyes, layers::kEnemy);
        Horns(s, rig);
        Club(s, *rig.handR);
        Animator& animator = rig.model->AddComponent<Animator>(animation::EnemyController());

        WorldBars bars =
            MakeWorldBars(s, root.transform(), vec3(0, 1.75f, 0), 1.2f, palette::kUiRed);

        Enemy& enemy = root.AddComponent<Enemy>();
        enemy.animator = &animator;
        enemy.speed = te::kNavSpeed;
        enemy.hitFX = effects::HitSpark(palette::kEnemy);
        enemy.dieFX = effects::EnemyDeath();
        enemy.life = te::kLife;
        enemy.lifeSlider = bars.fast;
        enemy.lifeSliderSecond = bars.trailing;
        enemy.damageNumber.color = Color::Hex(0xFFF3B0);
        enemy.damageNumber.size = 0.7f;
        enemy.hips = rig.hipsBody;
        enemy.charMeshs.emplace_back(rig.renderer);
        enemy.deadMat = m.dead;
        enemy.meshRenderer = rig.renderer;

        rig.model->AddComponent<EnemyCallParentFonc>().enemy = &enemy;
        return root;
    });
}

}  // namespace content
