#pragma once
// What the character holds: experience and the evolving melee weapon, the roster of
// temporary guns and which of them is equipped.
#include "persistence/i_data_persistance.h"
#include "platform/core.h"
#include "platform/render/damage_number.h"

#include <vector>

namespace platform {
class Slider;
}  // namespace platform

class Gun;
class GunListObject;

class EvolveManager : public platform::Behaviour, public IDataPersistance {
public:
    static inline platform::Ref<EvolveManager> instance;

    platform::Ref<platform::Slider> evolveSlider;
    std::vector<platform::Ref<platform::SceneObject>> weaponsByLevel;
    std::vector<float> requireExperiencedByLevel;
    platform::Ref<platform::SceneObject> currentWeapon;
    platform::Ref<platform::SceneObject> currentGun;
    /// Level-up popup (shows the template's own text).
    platform::DamageNumber damageNumber;
    int level = 0;
    float currentExperience = 0;
    float requiredExperience = 0;
    float lerpSpeed = 0;
    float evolveSliderTargetValue = 0;
    std::vector<platform::Ref<GunListObject>> gunListObjects;
    platform::Ref<platform::SceneObject> gunPlaceHolder;
    std::vector<platform::Ref<Gun>> tempGuns;
    platform::Ref<platform::Transform> tempGunParent;
    bool isMelee = false;
    bool isHandgun = false;

    bool IsMelee() const { return isMelee; }
    void SetIsMelee(bool value);
    bool IsHandgun() const { return isHandgun; }
    void SetIsHandgun(bool value);

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetExp(float exp, bool changeSliderValues);
    void ChangeMelee(platform::SceneObject* newMelee);
    /// A pickup has reached the character.
    void Check(platform::SceneObject& other);
    void ChangeTempGun();
    void TempGunBulletEmpty(platform::SceneObject& sender);

    void LoadData(const gameData& data) override;
    void SaveData(gameData& data) override;

private:
    platform::Sequence LevelUp();
    /// Both authored lists have an entry for `index`.
    bool HasLevel(int index) const;
    /// One warning per manager when a level-up would run past the authored lists.
    void WarnPastLastLevel();
    bool warnedPastLastLevel_ = false;
};
