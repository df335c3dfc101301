#pragma once
// A small level for the actor tests: a character (capsule, body, a model with its animator and
// event relay, a ragdoll limb, two life bars, a spawn point and the target volume), a joystick,
// the aim point, a play camera with its shaker, and passive stand-ins for the level controller,
// the weapon manager and the level UI (the real classes with their own per-frame steps switched
// off, so a test sets the flags it needs). The character and enemy tests share it.
#include "enemies/box.h"
#include "enemies/drop.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "player/call_parent_func_handler.h"
#include "player/camera_shake.h"
#include "player/char_controller.h"
#include "player/target_finder.h"
#include "support/test_world.h"
#include "ui/in_game_ui.h"
#include "weapons/evolve_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace actors_test {

using namespace platform;
using testing_support::TestWorld;

constexpr float kFrame = TestWorld::kFrame;

inline void ExpectNear(vec3 actual, vec3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

/// An actor's two animation states: `rest` (an empty state, holding the pose) and "Swing", a
/// one-shot clip of `length` seconds that raises `event` at `eventAt`. `trigger` starts the
/// swing from any state; at its end the actor returns to rest.
struct SwingStates {
    std::string rest;
    std::string clip;
    float length = 0;
    float eventAt = 0;
    std::string event;
    std::string trigger;
};

inline void AddSwing(AnimatorController& c, const SwingStates& states) {
    auto swing = std::make_shared<AnimationClip>(states.clip, states.length, false);
    swing->AddEvent(states.eventAt, states.event);
    c.AddState(states.rest, nullptr);
    c.AddState("Swing", swing);
    c.AddAnyStateTransition("Swing").If(states.trigger);
    c.AddTransition("Swing", states.rest).ExitTime(1);
}

/// The character's animator: a swing state whose clip raises the blow's event at kBlowAt.
struct CharacterAnimation {
    static constexpr float kSwingLength = 0.4f;
    static constexpr float kBlowAt = 0.2f;

    static AnimatorControllerPtr Make() {
        auto c = std::make_shared<AnimatorController>("Character");
        c->AddBool("isWalking");
        c->AddFloat("X");
        c->AddFloat("Y");
        c->AddTrigger("MeleeAttack");
        c->AddTrigger("TakeDamage");
        c->AddTrigger("DrawGun");
        c->AddBool("isMelee", true);
        c->AddBool("isHandgun");
        AddSwing(*c, {"Idle", "Swing", kSwingLength, kBlowAt, "CallMeleeAttack", "MeleeAttack"});
        return c;
    }
};

/// The animated part of an actor, built under its root.
template <class Relay>
struct ActorModel {
    SceneObject& model;
    Animator& animator;
    Relay& relay;
    SkinnedMeshRenderer& skin;
    /// The ragdoll limb: a small box with a body, one unit above the model's pivot.
    RigidBody& hips;
};

/// "Model" under `root` with an animator running `controller`, the event relay `Relay` that
/// passes its animation events on, and a skinned capsule; then its "Hips" limb.
template <class Relay>
ActorModel<Relay> BuildActorModel(Scene& scene, Transform& root, AnimatorControllerPtr controller) {
    SceneObject& model = scene.CreateObject("Model", &root);
    Animator& animator = model.AddComponent<Animator>(std::move(controller));
    Relay& relay = model.AddComponent<Relay>();
    SkinnedMeshRenderer& skin = model.AddComponent<SkinnedMeshRenderer>();
    skin.mesh = Mesh::Capsule;

    SceneObject& hips = scene.CreateObject("Hips", &model.transform());
    hips.transform().SetLocalPosition({0, 1, 0});
    hips.AddComponent<BoxCollider>().size = vec3(0.4f);
    RigidBody& hipsBody = hips.AddComponent<RigidBody>();
    return {model, animator, relay, skin, hipsBody};
}

class ActorScene : public ::testing::Test {
protected:
    ActorScene() {
        Time::SetFixedDeltaTime(kFrame);  // one physics step per frame
        BuildLevel();
    }

    /// The level controller, weapon manager and level UI as passive records.
    void BuildLevel() {
        SceneObject& levelObject = world.Create("Level");
        level = &levelObject.AddComponent<GameManager>();
        level->SetEnabled(false);
        level->level = 1;

        SceneObject& weapons = world.Create("Weapons");
        evolve = &weapons.AddComponent<EvolveManager>();
        evolve->SetEnabled(false);
        evolve->isMelee = true;
        weapon = &world.Create("Sword");
        weapon->transform().SetPosition({0, 1, 0.5f});
        evolve->currentWeapon = weapon;

        SceneObject& uiObject = world.Create("LevelUI");
        ui = &uiObject.AddComponent<InGameUI>();
        ui->SetEnabled(false);

        SceneObject& cameraObject = world.Create("PlayCamera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        SceneObject& rig = world.Create("InGameCamera");
        playCamera = &rig.AddComponent<VirtualCamera>();
        playCamera->AddNoise();
        shaker = &rig.AddComponent<CameraShake>();
        level->inGameCamera = playCamera;
    }

    /// The character at `position`; woken at once, its first frame is the next step.
    CharController& BuildCharacter(vec3 position = vec3(0), float life = 10) {
        SceneObject& stickObject = world.Create("Joystick");
        stick = &stickObject.AddComponent<Joystick>();
        aimPoint = &world.Create("AimPoint");

        Scene& scene = world.scene();
        scene.BeginBuild();
        SceneObject& root = scene.CreateObject("Character");
        root.transform().SetPosition(position);
        CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        RigidBody& rigidBody = root.AddComponent<RigidBody>();
        rigidBody.SetUseGravity(false);
        CharController& c = root.AddComponent<CharController>();

        auto parts = BuildActorModel<CallParentFuncHandler>(scene, root.transform(),
                                                            CharacterAnimation::Make());
        limb = &parts.hips;

        SceneObject& bars = scene.CreateObject("Bars", &root.transform());
        SceneObject& fast = scene.CreateObject("Life", &bars.transform());
        SceneObject& slow = scene.CreateObject("LifeSecond", &bars.transform());
        scene.CreateObject("SpawnPoint", &root.transform()).transform().SetLocalPosition({0, 1, 0});

        SceneObject& volume = scene.CreateObject("TargetVolume", &root.transform());
        BoxCollider& volumeBox = volume.AddComponent<BoxCollider>();
        volumeBox.size = {6, 2, 6};
        volumeBox.center = {0, 1, 0};
        volumeBox.SetTrigger(true);
        finder = &volume.AddComponent<TargetFinder>();
        scene.EndBuild();

        c.joyStick = stick;
        c.animator = &parts.animator;
        c.speed = 4;
        c.rotationSpeed = 720;
        c.meleeAttackRadius = 2;
        c.meleeDamage = 1;
        c.attackRate = 1;
        c.life = life;
        c.lifeSlider = &fast.AddComponent<Slider>();
        c.lifeSliderSecond = &slow.AddComponent<Slider>();
        c.deadMat = deadMaterial;
        c.meshRenderer = &parts.skin;
        c.inGameUI = ui;
        c.middlePointObject = aimPoint;
        scene.Wake(root);

        character = &c;
        animator = &parts.animator;
        capsuleCollider = &capsule;
        rootBody = &rigidBody;
        targetVolume = &volumeBox;
        playCamera->follow = &root.transform();
        playCamera->lookAt = &root.transform();
        return c;
    }

    /// A loot box (tag "Box", a solid box collider) at `position`.
    Box& BuildBox(vec3 position, float life = 3, std::vector<Prefab> spawnable = {}) {
        Scene& scene = world.scene();
        scene.BeginBuild();
        SceneObject& root = scene.CreateObject("Crate");
        root.SetTag("Box");
        root.transform().SetPosition(position);
        BoxCollider& solid = root.AddComponent<BoxCollider>();
        solid.center = {0, 0.5f, 0};
        root.AddComponent<MeshRenderer>();
        Box& box = root.AddComponent<Box>();
        SceneObject& bars = scene.CreateObject("Bars", &root.transform());
        SceneObject& fast = scene.CreateObject("Life", &bars.transform());
        SceneObject& slow = scene.CreateObject("LifeSecond", &bars.transform());
        fast.SetActive(false);
        slow.SetActive(false);
        for (int i = 0; i < 2; ++i) {
            SceneObject& piece = scene.CreateObject("Piece" + std::to_string(i), &root.transform());
            piece.transform().SetLocalPosition({i == 0 ? -0.25f : 0.25f, 0.5f, 0});
            piece.AddComponent<MeshRenderer>();
            box.shatters.emplace_back(&piece);
        }
        scene.EndBuild();
        box.life = life;
        box.lerpSpeed = 2;
        box.lifeSlider = &fast.AddComponent<Slider>();
        box.lifeSliderSecond = &slow.AddComponent<Slider>();
        box.collider = &solid;
        box.spawnable = std::move(spawnable);
        scene.Wake(root);
        return box;
    }

    /// Runs `fn` inside the next frame's per-frame step, where bullets and blows land, so what
    /// it destroys is gone before the following physics step; then runs that frame.
    void DuringNextFrame(std::function<void()> fn) {
        struct OneShot : Behaviour {
            std::function<void()> fn;
            void Update() override {
                if (fn) std::exchange(fn, nullptr)();
                Destroy(sceneObject());
            }
        };
        world.Create("OneShot").AddComponent<OneShot>().fn = std::move(fn);
        world.Step();
    }

    void SetStick(vec2 direction) { world.input().SetStick(direction); }
    /// The frame's key press (released again after the frame).
    void TapKey(Key key) {
        world.input().PressKey(key);
        world.Step();
        world.input().ReleaseKey(key);
    }
    void EnterCombat() {
        level->lootPhaseDone = true;
        level->levelStarted = true;
    }

    TestWorld world;
    GameManager* level = nullptr;
    EvolveManager* evolve = nullptr;
    InGameUI* ui = nullptr;
    SceneObject* weapon = nullptr;
    VirtualCamera* playCamera = nullptr;
    CameraShake* shaker = nullptr;
    std::shared_ptr<Material> deadMaterial = std::make_shared<Material>();

    CharController* character = nullptr;
    Animator* animator = nullptr;
    CapsuleCollider* capsuleCollider = nullptr;
    RigidBody* rootBody = nullptr;
    RigidBody* limb = nullptr;
    BoxCollider* targetVolume = nullptr;
    TargetFinder* finder = nullptr;
    Joystick* stick = nullptr;
    SceneObject* aimPoint = nullptr;
};

}  // namespace actors_test
