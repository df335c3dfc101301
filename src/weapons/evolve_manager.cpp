/*
 * Turns experience into levels, each with a melee weapon and a threshold, and lets collected guns
 * stand in for that weapon until they run out. GetExp starts LevelUp, which raises the level
 * before ChangeMelee picks the threshold by it. Check adds guns to tempGuns, ChangeTempGun shows
 * the newest one, and TempGunBulletEmpty removes a spent gun and calls ChangeTempGun again.
 * LoadData goes through ChangeMelee too, so a loaded level gets its weapon the same way.
 */
#include "weapons/evolve_manager.h"

#include "enemies/drop_object.h"
#include "level/custom_ui_manager.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/assert.h"
#include "platform/ui/slider.h"
#include "player/char_controller.h"
#include "weapons/gun.h"
#include "weapons/gun_list_object.h"
#include "weapons/temp_gun_drop.h"

#include <algorithm>

using namespace platform;

namespace {
// Looked up afresh on each use, and null while the character or its animator is missing. The
// setters below still store their flag in that case.
Animator* CharacterAnimator() {
    CharController* character = CharController::charController.get();
    return character ? character->animator.get() : nullptr;
}
}  // namespace

void EvolveManager::SetIsMelee(bool value) {
    isMelee = value;
    if (Animator* a = CharacterAnimator()) a->SetBool("isMelee", value);
}

void EvolveManager::SetIsHandgun(bool value) {
    isHandgun = value;
    if (Animator* a = CharacterAnimator()) a->SetBool("isHandgun", value);
}

void EvolveManager::Awake() {
    instance = this;
}

void EvolveManager::Start() {
    SetIsMelee(true);
}

// Moves the bar toward its target at lerpSpeed units per second without overshooting: at 10 and a
// 0.02 s frame, by at most 0.2.
void EvolveManager::Update() {
    if (!evolveSlider) return;
    evolveSlider->SetValue(
        MoveTowards(evolveSlider->value(), evolveSliderTargetValue, lerpSpeed * Time::deltaTime()));
}

// With a threshold of 100 and gains of 60, the bar's target goes 0, 60, 120, and the third gain
// starts the level-up. With changeSliderValues false the experience is added, but neither the
// target nor the level is looked at.
void EvolveManager::GetExp(float exp, bool changeSliderValues) {
    // The bar and the threshold test see the experience from before this gain: the bar trails
    // one gain behind and the level-up comes with the gain after the threshold is reached.
    if (changeSliderValues) {
        evolveSliderTargetValue = currentExperience;
        if (currentExperience >= requiredExperience) StartSequence(*this, LevelUp());
    }
    currentExperience += exp;
}

// A level needs an entry in both lists: with 4 weapons and 3 thresholds, level 2 is the last.
bool EvolveManager::HasLevel(int index) const {
    return index >= 0 && static_cast<size_t>(index) < weaponsByLevel.size() &&
           static_cast<size_t>(index) < requireExperiencedByLevel.size();
}

// Gains past the last threshold keep starting LevelUp, so the warning is given once per component.
void EvolveManager::WarnPastLastLevel() {
    if (warnedPastLastLevel_) return;
    warnedPastLastLevel_ = true;
    Log::Warning(
        "EvolveManager: level {} is the last authored one ({} weapons, {} thresholds); "
        "the weapon and threshold stay",
        level, weaponsByLevel.size(), requireExperiencedByLevel.size());
}

Sequence EvolveManager::LevelUp() {
    if (!HasLevel(level + 1)) {
        WarnPastLastLevel();
        co_return;
    }
    level += 1;
    damageNumber.Spawn(transform().position());
    if (Animator* a = CharacterAnimator()) {
        a->SetTrigger("LevelUpTrigger");
        a->SetBool("LevelUp", true);
    }
    // Must follow the raised level and precede the slider range, because ChangeMelee sets
    // requiredExperience from the level.
    ChangeMelee(weaponsByLevel[static_cast<size_t>(level)].get());
    if (evolveSlider) {
        evolveSlider->SetMinValue(currentExperience);
        evolveSlider->SetMaxValue(requiredExperience);
    }

    co_await WaitSeconds(1);

    // The animator is fetched again, since the character may have gone during the second of
    // waiting.
    if (Animator* a = CharacterAnimator()) a->SetBool("LevelUp", false);
}

// Swaps the melee weapon and takes over the threshold of the current level. While a gun is in use
// the new weapon stays hidden, and ChangeTempGun shows it once no guns are left. A null weapon
// leaves nothing shown.
void EvolveManager::ChangeMelee(SceneObject* newMelee) {
    if (currentWeapon) currentWeapon->SetActive(false);
    currentWeapon = newMelee;
    if (isMelee && newMelee) newMelee->SetActive(true);
    if (level >= 0 && static_cast<size_t>(level) < requireExperiencedByLevel.size()) {
        requiredExperience = requireExperiencedByLevel[static_cast<size_t>(level)];
    } else if (!requireExperiencedByLevel.empty()) {
        WarnPastLastLevel();
        requiredExperience = requireExperiencedByLevel.back();
    }
}

void EvolveManager::Check(SceneObject& other) {
    if (other.CompareTag("Drop")) {
        if (GameManager* game = GameManager::instance.get()) game->DamageIncremental(true);
        if (currentWeapon)
            if (Animator* a = currentWeapon->GetComponent<Animator>()) a->SetTrigger("TakeBuff");
        if (DropObject* drop = other.GetComponent<DropObject>(); drop && drop->popup) {
            const Transform& at = other.transform();
            // The popup appears 2 units above the pickup but is parented to this object.
            Instantiate(drop->popup, at.position() + vec3(0, 2, 0), at.rotation(), &transform());
        }
        return;
    }
    if (!other.CompareTag("Gun")) return;

    TempGunDrop* drop = other.GetComponent<TempGunDrop>();
    if (!drop) {
        Log::Error("EvolveManager: pickup {} is tagged Gun but has no TempGunDrop", other.name);
        return;
    }
    auto entry =
        std::find_if(gunListObjects.begin(), gunListObjects.end(),
                     [&](const Ref<GunListObject>& e) { return e && e->name == drop->name; });
    // A gun already on the roster only gains bullets: 12 left plus a drop of 30 makes 42.
    if (entry != gunListObjects.end()) {
        if ((*entry)->connectedGun) (*entry)->connectedGun->bulletCount += drop->bullet;
        return;
    }

    Transform* holder = tempGunParent ? tempGunParent->Find(drop->name) : nullptr;
    // The search includes inactive children, as a holder's gun may be switched off until it is
    // used.
    Gun* gun = holder ? holder->sceneObject().GetComponentInChildren<Gun>(true) : nullptr;
    if (!gun) {
        Log::Error("EvolveManager: no gun holder named {} with a Gun", drop->name);
        return;
    }
    // Collecting does not switch weapons; ChangeTempGun does that. The gun is stored before the
    // display steps, so a missing roster template or placeholder does not lose it.
    tempGuns.push_back(gun);

    CustomUIManager* ui = CustomUIManager::instance.get();
    GunListObject* row = nullptr;
    if (LW_ASSERT(ui && ui->gunListObject,
                  fmt::format("EvolveManager: no gun roster template to show {}", drop->name)))
        row = Instantiate<GunListObject>(ui->gunListObject, vec3(0), Identity(), ui->gunList.get());

    Transform* placeholder =
        gunPlaceHolder ? gunPlaceHolder->transform().Find(drop->name) : nullptr;
    if (LW_ASSERT(placeholder,
                  fmt::format("EvolveManager: no gun placeholder named {}", drop->name))) {
        placeholder->sceneObject().SetActive(true);
        const vec3 own = transform().localScale();
        // The second tween starts from a callback, by which time the placeholder may be destroyed;
        // the Ref lets the callback notice.
        Ref<Transform> shown = placeholder;
        Tween::Scale(*placeholder, own * 1.5f, 0.2f).OnComplete([shown, own] {
            if (shown) Tween::Scale(*shown, own / 1.5f, 0.2f);
        });
    }

    if (row) {
        gunListObjects.push_back(row);
        row->connectedGun = tempGuns.back();
        row->FillData();
    }
}

void EvolveManager::ChangeTempGun() {
    // Drop guns that were destroyed since they were collected; the roster holds live ones only.
    std::erase_if(tempGuns, [](const Ref<Gun>& g) { return !g; });
    // With no guns left, the melee weapon comes back, including one swapped in by a level-up while
    // a gun was out.
    if (tempGuns.empty()) {
        if (currentWeapon) currentWeapon->SetActive(true);
        SetIsMelee(true);
        SetIsHandgun(false);
        return;
    }
    if (currentWeapon) currentWeapon->SetActive(false);
    // The gun's parent is what gets switched on, matching TempGunBulletEmpty, which switches the
    // parent off. A gun without a parent is switched on itself.
    Transform* holder = tempGuns.back()->transform().parent();
    currentGun = holder ? &holder->sceneObject() : &tempGuns.back()->sceneObject();
    currentGun->SetActive(true);
    SetIsHandgun(true);
    SetIsMelee(false);
}

// Removes the gun before choosing the next, or ChangeTempGun could pick the empty one again. With
// A then B collected, emptying B brings back A, and emptying A brings back the melee weapon.
void EvolveManager::TempGunBulletEmpty(SceneObject& sender) {
    if (Transform* holder = sender.transform().parent()) holder->sceneObject().SetActive(false);
    Gun* gun = sender.GetComponent<Gun>();
    std::erase_if(tempGuns, [gun](const Ref<Gun>& g) { return g.get() == gun; });
    ChangeTempGun();
}

void EvolveManager::SaveData(gameData& data) {
    data.level = level;
    data.currentExperience = currentExperience;
    data.requiredExperience = requiredExperience;
    // The lower end of the bar is the experience held when the level began, which the level alone
    // cannot give back, so it is saved too.
    if (evolveSlider) data.minSliderValue = evolveSlider->minValue();
}

void EvolveManager::LoadData(const gameData& data) {
    currentExperience = data.currentExperience;
    requiredExperience = data.requiredExperience;
    // The level is walked up from 0 so that a second load of the same data (the data manager
    // and the level controller both load on their first frames) lands on the same level.
    level = 0;
    for (int i = 0; i < data.level; ++i) {
        if (!HasLevel(level + 1)) {
            WarnPastLastLevel();
            break;
        }
        level += 1;
        // Also replaces the loaded requiredExperience with the list's value: a saved level of 2
        // ends with the threshold at index 2. At level 0 the loop does not run and the saved
        // threshold stands.
        ChangeMelee(weaponsByLevel[static_cast<size_t>(level)].get());
    }
    // ChangeMelee shows a weapon only while isMelee is set. This shows it whatever the flag says,
    // and also covers level 0.
    if (currentWeapon) currentWeapon->SetActive(true);
    if (evolveSlider) {
        evolveSlider->SetMinValue(data.minSliderValue);
        evolveSlider->SetMaxValue(requiredExperience);
    }
    // Target and value both take the loaded experience, so Update does not slide the bar there
    // from its old position.
    evolveSliderTargetValue = currentExperience;
    if (evolveSlider) evolveSlider->SetValue(currentExperience);
}
