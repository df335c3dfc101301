#pragma once
// The actor test level plus an enemy template (capsule, kinematic-until-risen body, a disabled
// navigation agent, a model with its animator and event relay, ragdoll limbs, a "Collider"
// hitbox that the ragdoll switch leaves alone, two life bars on a small canvas, the second
// path-finding facility's parts) and the shared wallet scene.
#include "enemies/enemy.h"
#include "enemies/enemy_call_parent_fonc.h"
#include "platform/navigation/destination_setter.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/path_follower.h"
#include "support/actor_scene.h"
#include "support/wallet_scene.h"

#include <algorithm>
#include <string>

namespace actors_test {

/// The enemy's animator: a swing whose clip raises the blow's event at kBlowAt.
struct EnemyAnimation {
    static constexpr float kSwingLength = 1.f;
    static constexpr float kBlowAt = 0.5f;

    static AnimatorControllerPtr Make() {
        auto c = std::make_shared<AnimatorController>("Enemy");
        c->AddTrigger("TakeDamage");
        c->AddTrigger("Hit");
        c->AddTrigger("Attack");
        c->AddBool("Idle");
        AddSwing(*c, {"Run", "EnemySwing", kSwingLength, kBlowAt, "Attack", "Attack"});
        return c;
    }
};

class FoeScene : public ActorScene {
protected:
    static constexpr float kBaseLife = 10;
    static constexpr const char* kCoinName = "Coin";  // the wallet scene's coin template

    FoeScene() {
        evolve->isMelee = false;  // the character's own swings stay out of these scenes
        enemyTemplate = Prefab("Enemy", [this](Scene& s) -> SceneObject& { return BuildEnemy(s); });
    }

    SceneObject& BuildEnemy(Scene& s) {
        SceneObject& root = s.CreateObject("Enemy");
        root.SetTag("Enemy");
        CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        root.AddComponent<RigidBody>().SetUseGravity(false);
        NavAgent& agent = root.AddComponent<NavAgent>();
        agent.SetEnabled(false);
        root.AddComponent<DestinationSetter>();
        root.AddComponent<PathFollower>();
        Enemy& e = root.AddComponent<Enemy>();

        auto parts =
            BuildActorModel<EnemyCallParentFonc>(s, root.transform(), EnemyAnimation::Make());
        parts.relay.enemy = &e;
        parts.hips.SetUseGravity(false);
        SceneObject& hitbox = s.CreateObject("Collider", &parts.model.transform());
        hitbox.AddComponent<SphereCollider>().SetTrigger(true);
        hitbox.AddComponent<RigidBody>().SetUseGravity(false);

        SceneObject& canvas = s.CreateObject("BarsCanvas", &root.transform());
        SceneObject& fast = s.CreateObject("Life", &canvas.transform());
        SceneObject& slow = s.CreateObject("LifeSecond", &canvas.transform());

        e.animator = &parts.animator;
        e.life = kBaseLife;
        e.lifeSlider = &fast.AddComponent<Slider>();
        e.lifeSliderSecond = &slow.AddComponent<Slider>();
        e.hips = &parts.hips;
        e.deadMat = deadMaterial;
        e.meshRenderer = &parts.skin;
        e.hitFX = Effect("EnemyHit");
        e.dieFX = Effect("EnemyDeath");
        return root;
    }

    /// A template of an effect that lands at the root of the scene under its own name.
    static Prefab Effect(std::string name) {
        return Prefab(name, [name](Scene& s) -> SceneObject& { return s.CreateObject(name); });
    }

    Enemy& SpawnEnemy(vec3 position) {
        SceneObject* o = Instantiate(enemyTemplate, position, Identity());
        return *o->GetComponent<Enemy>();
    }

    /// The wallet with one currency, coins, its counter and its three-dimensional coin.
    CurrenciesHandler& BuildWallet() {
        return *wallet_test::BuildWalletScene(world.scene(), {CurrencyTypes::Coins}).wallet;
    }

    int ActiveCount(const std::string& objectName) {
        int n = 0;
        for (SceneObject* root : world.scene().GetRootObjects())
            if (root->name == objectName && root->activeInHierarchy() && !root->destroyQueued())
                ++n;
        return n;
    }

    Prefab enemyTemplate;
};

}  // namespace actors_test
