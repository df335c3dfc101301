/*
 * Each rig builds its whole scene in the constructor and keeps handles to the objects a test
 * drives or inspects. The scene starts with melee weapons only; a test then calls AddGun for each
 * gun it needs and GunPickup for a matching drop. A holder, its placeholder and a pickup are tied
 * together by nothing but the name string, so the spelling must agree across the calls. Values are
 * assigned after a component has been added, so code that runs during the adding sees the
 * defaults.
 */
#pragma once
// A small scene for the weapon tests: a character with its animator, the evolution manager
// with an evolution bar, one melee weapon per threshold, the gun holders and placeholders, the
// UI registry with the roster, and the level controller.
#include "level/custom_ui_manager.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "player/char_controller.h"
#include "support/test_world.h"
#include "weapons/bullet.h"
#include "weapons/evolve_manager.h"
#include "weapons/gun.h"
#include "weapons/gun_list_object.h"
#include "weapons/temp_gun_drop.h"

#include <string>
#include <vector>

namespace weapon_tests {

// Only the parameters and one Idle state are set up, with no transition added here, so a test can
// observe which parameters the game code sets without an animation graph reacting to them.
inline platform::AnimatorControllerPtr Controller(std::vector<std::string> bools,
                                                  std::vector<std::string> triggers,
                                                  std::vector<std::string> floats = {}) {
    auto c = std::make_shared<platform::AnimatorController>("test");
    for (auto& b : bools) c->AddBool(b);
    for (auto& t : triggers) c->AddTrigger(t);
    for (auto& f : floats) c->AddFloat(f);
    c->AddState("Idle", nullptr);
    return c;
}

// The world is declared first, so it is constructed before the handles and destroyed after them;
// keep it at the top.
struct WeaponRig {
    testing_support::TestWorld world;
    platform::Ref<CharController> character;
    platform::Ref<platform::Animator> characterAnim;
    platform::Ref<EvolveManager> evolve;
    platform::Ref<platform::Slider> bar;
    std::vector<platform::Ref<platform::SceneObject>> weapons;
    platform::Ref<GameManager> game;
    platform::Ref<CustomUIManager> ui;
    platform::Ref<platform::Canvas> canvas;

    // The number of thresholds decides the number of weapons: the default 3, 7, 12 gives Weapon0
    // to Weapon2. The required experience is separate and does not follow them: with thresholds 5
    // and 9 it stays 3 unless passed too.
    explicit WeaponRig(std::vector<float> thresholds = {3, 7, 12}, float requiredExperience = 3) {
        using namespace platform;
        SceneObject& charObj = world.Create("Character");
        CharController& cc = charObj.AddComponent<CharController>();
        cc.meleeDamage = 1;
        cc.attackRate = 1;
        characterAnim = charObj.AddComponent<Animator>(
            Controller({"isWalking", "isMelee", "isHandgun", "LevelUp"},
                       {"LevelUpTrigger", "DrawGun", "Trow", "TakeDamage"}, {"X", "Y"}));
        cc.animator = characterAnim;
        character = cc;

        // Made before the roster and the evolution bar, since both are parented to its transform.
        canvas = CreateUICanvas(world.scene(), "HUD");
        CustomUIManager& reg = world.Create("UIManager").AddComponent<CustomUIManager>();
        reg.gunList = CreateUIRect(world.scene(), "GunList", canvas->transform(), {400, 100});
        // The row and its parts are built together inside the lambda, so the entry's references
        // point at children of that same row.
        reg.gunListObject = Prefab("GunRow", [](Scene& s) -> SceneObject& {
            SceneObject& row = s.CreateUIObject("GunRow");
            GunListObject& entry = row.AddComponent<GunListObject>();
            entry.icon = CreateUIImage(s, "Icon", row.transform(), {50, 50});
            entry.button = CreateUIImage(s, "Button", row.transform(), {50, 50});
            entry.bulletCountText = CreateUIText(s, "Count", row.transform(), {50, 50}, "");
            entry.active = Sprite::Create("test gun active", SpriteShape::Gun, Color::White());
            entry.passive = Sprite::Create("test gun passive", SpriteShape::Gun, Color::Black());
            return row;
        });
        ui = reg;

        SceneObject& evolveObj = world.Create("Evolve");
        EvolveManager& em = evolveObj.AddComponent<EvolveManager>();
        Transform& barParent =
            CreateUIRect(world.scene(), "EvolveBar", canvas->transform(), {600, 60});
        bar = CreateUISlider(world.scene(), "EvolveSlider", barParent, {600, 60});
        em.evolveSlider = bar;
        for (size_t i = 0; i < thresholds.size(); ++i) {
            SceneObject& w = world.Create("Weapon" + std::to_string(i), &charObj.transform());
            w.AddComponent<Animator>(Controller({}, {"TakeBuff"}));
            // Just the first weapon starts active, matching currentWeapon below.
            w.SetActive(i == 0);
            weapons.push_back(w);
            // Both lists are filled in the same pass, so index i means the same weapon in each and
            // pairs with threshold i.
            em.weaponsByLevel.push_back(w);
        }
        em.requireExperiencedByLevel = thresholds;
        em.requiredExperience = requiredExperience;
        // An empty threshold list leaves no weapon to point at, so the reference stays empty
        // instead of indexing past the end.
        em.currentWeapon = weapons.empty() ? Ref<SceneObject>() : weapons[0];
        em.lerpSpeed = 10;
        em.damageNumber.text = "LEVEL UP!";
        em.gunPlaceHolder = world.Create("GunPlaceHolder", &charObj.transform());
        em.tempGunParent = &world.Create("TempGuns", &charObj.transform()).transform();
        evolve = em;

        // The rig keeps the game data out, so that the values set here stand; the level
        // controller says so at its first frame, if the test runs one.
        testing_support::AllowError("no data persistance manager in the scene");
        game = world.Create("GameManager").AddComponent<GameManager>();
        game->enemyCountByLevel = {1};
        game->enemyTemplate =
            Prefab("Enemy", [](Scene& s) -> SceneObject& { return s.CreateObject("Enemy"); });
        SceneObject& spawn = world.Create("Spawn");
        spawn.transform().SetPosition(vec3(30, 0, 0));
        game->enemySpawnPoints.push_back(&spawn.transform());
    }

    /// A gun holder named `name` under the roster parent (inactive, its gun as first child)
    /// and its placeholder.
    platform::Ref<Gun> AddGun(const std::string& name, float power, int bullets = 3) {
        using namespace platform;
        // Nothing checks for an existing holder, so a second call with the same name adds a second
        // holder and placeholder.
        SceneObject& holder = world.Create(name, evolve->tempGunParent.get());
        holder.AddComponent<Animator>(Controller({}, {"Fire"}));
        holder.SetActive(false);
        // Created before anything else under the holder, which keeps it the first child; the
        // muzzle goes under the model for the same reason.
        SceneObject& model = world.Create(name + " model", &holder.transform());
        Gun& g = model.AddComponent<Gun>();
        g.power = power;
        g.bulletCount = bullets;
        g.fireRate = 0.5f;
        g.range = 10;
        g.damage = 4;
        g.icon = Sprite::Create("test icon " + name, SpriteShape::Gun, Color::White());
        SceneObject& sp = world.Create(name + " muzzle", &model.transform());
        g.spawnPoint = sp.transform();
        // The lambda captures nothing, so bullets of every gun get speed 20 whatever the power
        // passed in.
        g.bullet = Prefab("Bullet", [](Scene& s) -> SceneObject& {
            SceneObject& b = s.CreateObject("Bullet");
            b.AddComponent<Bullet>().speed = 20;
            return b;
        });
        // It carries exactly the holder's name, but under the other parent: a gun called A gives
        // one A under TempGuns and one under GunPlaceHolder.
        SceneObject& placeholder = world.Create(name, &evolve->gunPlaceHolder->transform());
        placeholder.SetActive(false);
        // This is the component on the model, so a test that wants the holder has to go to its
        // parent.
        return g;
    }

    /// A gun pickup for the holder `name`, carrying `bullets` extra shots.
    platform::SceneObject& GunPickup(const std::string& name, int bullets) {
        platform::SceneObject& o = world.Create("Pickup " + name);
        o.SetTag("Gun");
        TempGunDrop& d = o.AddComponent<TempGunDrop>();
        // The bare holder name goes here, while the object itself is called "Pickup " plus that
        // name. The holder is not looked up, so a pickup can also be made for a gun that was never
        // added.
        d.name = name;
        d.bullet = bullets;
        return o;
    }
};

}  // namespace weapon_tests
