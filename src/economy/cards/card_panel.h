#pragma once
// The single card detail panel: the card's stats, its copy progress, and the equip, unequip
// and enhance (level-up) buttons. Opened by a tile or a filled equip slot; cannot open while
// an equip choice is pending. The panel's component must sit on an object that stays active
// (its show and hide sequences run on it); `frame` is what appears and disappears.
#include "economy/cards/card.h"
#include "platform/core.h"

#include <vector>

namespace platform {
class Animator;
class Button;
class Image;
class ParticleEffect;
class Slider;
class TextLabel;
}  // namespace platform

namespace Vardo::Cards {

class CardsHandler;

class CardPanel : public platform::Behaviour {
public:
    /// One stat row of the panel.
    struct Stat {
        /// The stat this row shows.
        CardStatType type = CardStatType::damage;
        platform::Ref<platform::TextLabel> valueText;
        platform::Ref<platform::SceneObject> gameObject;
        /// Write the value with ToUnitString instead of one decimal.
        bool isUsingUnitText = false;

        /// Shows the row with the card's value when the card has every stat kind of `type`;
        /// otherwise leaves it as it is (hidden by the panel's refresh).
        void Set(const Card& card) const;
    };

    static inline platform::Ref<CardPanel> Instance;

    std::vector<Stat> stats;
    platform::Ref<platform::TextLabel> nameText;
    platform::Ref<platform::TextLabel> descriptionText;
    /// What the card does in a level at its current level (see CardEffects).
    platform::Ref<platform::TextLabel> levelEffectText;
    platform::Ref<platform::TextLabel> levelText;
    platform::Ref<platform::Image> icon;
    std::vector<platform::Ref<platform::SceneObject>> iconBGs;
    std::vector<platform::Ref<platform::SceneObject>> nameBGs;
    platform::Ref<platform::Button> equipButton;
    platform::Ref<platform::SceneObject> unequipButton;
    platform::Ref<platform::Button> enhanceButton;
    /// Triggers "show" and "hide".
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::TextLabel> upgradeCardCountText;
    platform::Ref<platform::Slider> upgradeCardSlider;
    platform::Ref<platform::SceneObject> upgradeFullHolder;
    platform::Ref<platform::SceneObject> upgradeNormalHolder;
    platform::Ref<platform::SceneObject> upgradeHolder;
    platform::Ref<platform::SceneObject> frame;
    platform::Ref<platform::ParticleEffect> upgradeFX;

    /// The scene's panel (inactive ones included) when the slot is empty.
    static CardPanel* GetInstance();

    /// The panel is open or opening.
    bool IsActive() const { return isActive_; }
    const CardPtr& card() const { return _card; }

    /// Opens the panel for `card`; nothing for no card or while an equip choice is pending.
    void ShowPanel(const CardPtr& card, CardsHandler& cardsHandler);
    void UpdateUI();
    /// Equip button: starts the equip interaction and closes.
    void Equip();
    /// Unequip button.
    void Unequip();
    /// Enhance button: one level up, refresh, effect, save.
    void Enhance();
    void CloseButton() { Close(); }
    void Close();

private:
    /// Show: the frame appears and "show" fires. Hide: "hide" fires, the frame goes 0.1 s of
    /// real time later.
    platform::Sequence SetPanelActiveEnum(bool active);

    CardPtr _card;
    platform::Ref<CardsHandler> _cardsHandler;
    bool isActive_ = false;
    platform::SequenceHandle panelSequence_;
};

}  // namespace Vardo::Cards
