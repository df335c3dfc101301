#pragma once
// The scene's wallet: one 64-bit balance per currency, saved on every change, shown in a
// counter, announced to subscribers; and the flying-currency effects that credit on arrival.
#include "helpers/pool.h"
#include "persistence/currency_types.h"
#include "platform/animation/animation_curve.h"
#include "platform/core.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Camera;
class Canvas;
class TextLabel;
class Animator;
}  // namespace platform

class CurrenciesHandler : public platform::Behaviour {
public:
    /// One currency's balance and how it shows.
    class Currency {
    public:
        std::string name;
        platform::vec3 iconScale{1};
        CurrencyTypes type = CurrencyTypes::Coins;
        platform::Action OnChanged;
        platform::Ref<platform::TextLabel> amountText;
        platform::Ref<platform::Animator> anim;
        platform::Sprite icon;
        /// Template of the three-dimensional coin (its root carries a RigidBody).
        platform::Prefab template3D;
        platform::Ref<platform::Transform> iconTarget;

        int64_t amount() const { return amount_; }
        platform::vec3 GetTargetPos() const;
        platform::Sprite Icon() const { return icon; }

        void Init();
        platform::RigidBody* Get3DObj();
        void Update(int64_t delta, bool playAnim, bool fromStart);
        void Save();

    private:
        void Load();
        int64_t amount_ = 0;
        std::optional<Vardo::Helpers::Pool<platform::RigidBody>> spawnedObjs;
    };

    static inline platform::Ref<CurrenciesHandler> Instance;

    std::vector<Currency> currencies;
    /// Template of the flat flying icons; the parent of its placement is the layer they fly in.
    platform::Prefab floatingIcon;
    platform::Ref<platform::Transform> floatingIconLayer;
    platform::Ref<platform::Camera> cam;
    platform::Ref<platform::Camera> canvasCam;
    platform::Ref<platform::Canvas> canvas;
    platform::AnimationCurve outBack;
    platform::AnimationCurve inSine;
    platform::vec3 min3DCurrencyExplosionForce{-150, 150, -150};
    platform::vec3 max3DCurrencyExplosionForce{150, 450, 150};
    std::optional<Vardo::Helpers::Pool<platform::Image>> icons;
    platform::Action OnCurrencyChanged;

    static CurrenciesHandler* GetInstance();

    void Awake() override;

    void UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart, bool playAnim);
    void AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> act);
    int64_t GetAmount(CurrencyTypes type);
    bool CanBuy(float amount, CurrencyTypes type);
    platform::Sprite GetCurrencyIcon(CurrencyTypes type);
    std::string GetCurrencyName(CurrencyTypes type);

    void Spawn3DCurrency(int64_t amount, CurrencyTypes type, platform::vec3 worldPos, bool isFake);
    /// Flat icons at a point; they fly in `layer` when one is given (a panel's own layer, so
    /// that what the panel draws after it stays on top), else in floatingIconLayer.
    void Spawn2DCurrency(int64_t amount, CurrencyTypes type, platform::vec3 pos, bool isUI,
                         bool isFake, platform::Transform* layer = nullptr);

private:
    Currency* Find(CurrencyTypes type);
    /// A world point (or a UI point, through the UI camera) in the wallet canvas's space.
    platform::vec3 ToCanvas(platform::vec3 point, platform::Camera* through);
    platform::Sequence CurrencyMovement(CurrencyTypes type, platform::vec3 targetPos,
                                        int64_t amount, platform::Ref<platform::Transform> curr3D,
                                        std::optional<platform::vec3> startPos,
                                        platform::Ref<platform::Transform> layer = {});
};
