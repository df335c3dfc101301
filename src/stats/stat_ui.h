#pragma once
// The purchase tile of one stat: icon, name, description, level, price, the value now and
// after the next purchase, and a buy button (ordinary or press-and-hold).
#include "platform/core.h"
#include "stats/stat.h"

#include <string>
#include <vector>

namespace platform {
class Animator;
class Button;
class Image;
class ParticleEffect;
class TextLabel;
}  // namespace platform

class HoldButton;

namespace Vardo::Stats {

class StatUI : public platform::Behaviour {
public:
    /// Shown when the stat's level has reached its maximum.
    platform::Ref<platform::SceneObject> levelMaxedOut;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::TextLabel> nameText;
    platform::Ref<platform::TextLabel> descriptionText;
    /// "Level {0}" with the stat's level.
    platform::Ref<platform::TextLabel> levelText;
    platform::Ref<platform::TextLabel> priceText;
    platform::Ref<platform::TextLabel> from;
    platform::Ref<platform::TextLabel> to;
    /// The ordinary buy button; may be unset.
    platform::Ref<platform::Button> buyButton;
    /// The press-and-hold buy button, used when buyButton is unset.
    platform::Ref<HoldButton> holdButton;
    std::vector<platform::Ref<platform::ParticleEffect>> onPurchaseFXs;
    /// Each gets the trigger "purchase" on every purchase.
    std::vector<platform::Ref<platform::Animator>> onPurchaseAnimators;
    /// Raised by Buy; the stat's purchase unit listens.
    platform::Action onPurchased;
    StatPtr stat;

    /// Keeps the stat and shows its icon, name and description.
    void Init(const StatPtr& stat);
    /// The maxed-out badge, level and price texts, and the buy gate: `canBuy` and the wallet
    /// can pay `price`.
    void UpdateUI(float price, bool canBuy);
    void SetFromToTexts(const std::string& fromText, const std::string& toText);
    /// On the buy button, else on the hold button's values; logs "No button found." when the
    /// tile has neither.
    void SetInteractable(bool interactable);
    /// Raises onPurchased (bound to the buy button's click or the hold button's onClick).
    void Buy() { onPurchased.Invoke(); }
    /// Effects and "purchase" triggers.
    void OnPurchasedSucceeded();
};

}  // namespace Vardo::Stats
