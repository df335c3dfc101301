#pragma once
// An in-run upgrade button: a price in coins that grows by a percentage per purchase.
#include "persistence/i_data_persistance.h"
#include "platform/core.h"
#include "platform/ui/sprite.h"

namespace platform {
class TextLabel;
class Image;
class Animator;
}  // namespace platform

enum class ButtonType : int32_t { fireRate = 0, meleeDamage = 1, Income = 2 };

class IncrementalButton : public platform::Behaviour, public IDataPersistance {
public:
    float cost = 0;
    float costIncreaseRate = 0;
    int level = 0;
    platform::Ref<platform::TextLabel> levelText;
    platform::Ref<platform::TextLabel> costText;
    platform::Ref<platform::Image> buttonImage;
    platform::Sprite disable;
    platform::Sprite avaliable;
    platform::Prefab fx;
    platform::Ref<platform::SceneObject> coverImage;
    platform::Ref<platform::Animator> anim;
    ButtonType buttonType = ButtonType::fireRate;

    void Start() override;
    void Update() override;

    /// The purchase (bound to the button's click).
    void IncreaseAll();
    /// Writes the level and price labels.
    void FillData();

    void LoadData(const gameData& data) override;
    void SaveData(gameData& data) override;
};
