#pragma once
// The tile of one card: in the collection grid (one per catalogue card) and in the purchase
// panel (one per revealed card). It reads the shared card record and refreshes from it; it
// stores nothing.
#include "economy/cards/card.h"
#include "platform/core.h"

#include <optional>
#include <vector>

namespace platform {
class Animator;
class Image;
class Slider;
class TextLabel;
}  // namespace platform

namespace Vardo::Cards {

class CardsHandler;

class CardBehaviour : public platform::Behaviour {
public:
    platform::Ref<platform::Image> icon;
    /// Shows Level + 1.
    platform::Ref<platform::TextLabel> levelText;
    /// One rarity frame per rarity, indexed by rarity.
    std::vector<platform::Ref<platform::SceneObject>> rarenesses;
    platform::Ref<platform::SceneObject> lockCover;
    platform::Ref<platform::SceneObject> equippedCover;
    platform::Ref<platform::SceneObject> readyToUpgrade;
    platform::Ref<platform::SceneObject> normalUpgrade;
    /// Container of the copy-progress bar and text.
    platform::Ref<platform::SceneObject> upgradeHodler;
    /// Hidden on a tile in the purchase panel.
    std::vector<platform::Ref<platform::SceneObject>> hideObjectsWhenItsBought;
    platform::Ref<platform::Slider> upgradeSlider;
    platform::Ref<platform::TextLabel> upgradeText;
    platform::Ref<platform::Animator> anim;

    /// Switches `anim` off after 1 s of real time (the tile's entrance has played by then).
    void Start() override;

    void SetCard(const CardPtr& card, CardsHandler& cardsHandler);
    const CardPtr& card() const { return _card; }
    void UpdateUI();
    /// The look of a tile in the purchase panel: no lock, level, progress or equipped marks.
    void SetAsBought();
    void SetLocked(bool value);
    void SetRareness(CardRarity rarity);
    void AddCard(int amount);
    /// Opens the card panel for this tile's card (bound to the tile's button).
    void OnClicked();
    Card::SaveUnit GetSaveUnit() const;
    void Load(std::optional<Card::SaveUnit> saveUnit);

private:
    CardPtr _card;
    platform::Ref<CardsHandler> _cardsHandler;
};

}  // namespace Vardo::Cards
