#pragma once
// The scene's card collection controller: one card view per catalogue card, the collection's
// load and save, random packs bought with a currency and revealed in a panel, the "shop level"
// that moves the random pick along the catalogue, and the equip slots with their two-step
// equip interaction.
//
// Lifetime: the controller must sit on an object that stays active while its screens open and
// close (its sequences stop when its object is deactivated). Card records are shared with the
// catalogue; views and slots are scene objects referenced by Ref.
#include "economy/cards/card.h"
#include "economy/cards/card_db.h"
#include "persistence/currency_types.h"
#include "persistence/serialized_array.h"
#include "platform/animation/animation_curve.h"
#include "platform/core.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Animator;
class Button;
class Image;
class ParticleEffect;
class ScrollView;
class Slider;
class TextLabel;
}  // namespace platform

namespace Vardo::Cards {

class CardBehaviour;

class CardsHandler : public platform::Behaviour {
public:
    /// One equip slot of the collection screen: locked until the displayed level number
    /// reaches `unlockStage`, then holding at most one owned card.
    class EquipSlot {
    public:
        /// Shows the equipped card's icon; transparent when empty.
        platform::Ref<platform::Image> icon;
        /// Shown while the slot is locked.
        platform::Ref<platform::SceneObject> lockCover;
        /// Triggers "idle", "shake" and "reminder".
        platform::Ref<platform::Animator> anim;
        /// One background per rarity, indexed by rarity.
        std::vector<platform::Ref<platform::SceneObject>> bgs;
        platform::Ref<platform::TextLabel> lockedText;
        /// The equipped card's level; its parent object is shown only while a card is held.
        platform::Ref<platform::TextLabel> levelText;
        /// The displayed level number (SaveLoadManager::GetFakeLevel) from which the slot is
        /// unlocked; the lock label shows the same number.
        int32_t unlockStage = 0;

        bool IsLocked() const { return isLocked; }
        bool IsEmpty() const { return isEmpty; }
        bool IsShaking() const { return isShaking; }
        /// -1 when empty, else the card's ID.
        int32_t CardID() const { return isEmpty || !_card ? -1 : _card->ID(); }
        /// The held card; none when empty.
        const CardPtr& card() const { return _card; }
        operator CardPtr() const { return _card; }

        /// Decides the lock from the displayed level number and writes the lock label.
        void SetLocked();
        /// Puts `card` in this slot (replacing a held card) and notifies `cardsHandler`;
        /// nothing for no card or a locked slot. `fromStart` has no effect.
        void EquipCard(const CardPtr& card, CardsHandler& cardsHandler, bool fromStart,
                       bool ignoreAnim);
        /// Empties the slot, notifying the controller that equipped it.
        void UnequipCard();
        void UpdateUI();
        /// Starts (out of step with the other slots) or stops the shaking; locked slots ignore it.
        void Shake(bool enable);
        void TriggerRemind();

    private:
        bool isLocked = false;
        bool isEmpty = true;
        CardPtr _card;
        platform::Ref<CardsHandler> _cardHandler;
        bool isShaking = false;
    };

    static inline platform::Ref<CardsHandler> _instance;

    /// Copies each level costs, one row per rarity (a rarity beyond the rows uses the last).
    std::vector<Vardo::Helpers::SerializedArray<int>> neededCardCountsPerRarity = DefaultNeeded();
    /// Cards to buy for each shop level.
    std::vector<int> buyUpgradeNeeededCardCount{50,   100,  200,  500,  900,  1300,
                                                1800, 3000, 5000, 7500, 10000};
    /// An equip choice is pending (the card panel cannot open meanwhile). Cleared when a
    /// controller wakes or goes away, so that no pending choice outlives its scene.
    static inline bool IsEquipping = false;
    std::shared_ptr<CardDB> cards;
    /// Template of every card view; its root carries a CardBehaviour.
    platform::Prefab cardTemplate;
    platform::Ref<platform::Transform> spawnedCardHolderOnUI;
    platform::Ref<platform::Transform> boughtCardHolder;
    /// Spread of the random pick, as a fraction of the catalogue.
    float randomRange = 0.2f;
    /// Maps a uniform value in [-1, 1] to the pick offset.
    platform::AnimationCurve randomCurve = platform::AnimationCurve::Linear(-1, -1, 1, 1);
    /// Purchase panel animator: "show" and "hide".
    platform::Ref<platform::Animator> cardBuyAnim;
    platform::Ref<platform::SceneObject> boughtCardPanel;
    /// The panel's close button, shown once every card is revealed.
    platform::Ref<platform::SceneObject> boughtCardButton;
    platform::Ref<platform::ParticleEffect> boughtCardPanelLevelUpFx;
    platform::Ref<platform::Slider> boughtCardPanelSlider;
    platform::Ref<platform::TextLabel> boughtCardPanelText;
    platform::Ref<platform::TextLabel> boughtCardLevelText;
    platform::Ref<platform::TextLabel> levelText;
    platform::Ref<platform::TextLabel> boughtCardCounterText;
    platform::Ref<platform::Slider> boughtCardCounterSlider;
    /// Pick centre at the top shop level, as a fraction of the catalogue.
    float maxBoughtCardPosition = 0.8f;
    std::vector<EquipSlot> equipSlots;
    platform::Ref<platform::Image> equippingCardImage;
    platform::Ref<platform::SceneObject> equippingCardHolder;
    platform::Ref<platform::Animator> equippingCardAnim;
    platform::Ref<platform::ScrollView> cardsScrollBar;
    /// A card or slot changed; subscribers (from the first frame): UpdateUI, then Save.
    platform::Action OnCardChanged;
    int32_t watchedRewardedCount = 0;
    float boughtCardPosition = 0;
    int32_t boughtCardCounter = 0;
    /// Shop level from 0, shown as level + 1.
    int32_t boughtCardLevel = 0;
    /// One view per catalogue card: the view at index i shows the card with ID i.
    std::vector<platform::Ref<CardBehaviour>> spawnedCards;
    bool boughtCardPanelActive = false;
    CardPtr equippedCard;
    int32_t equippedSlotIndex = 0;
    CurrencyTypes buyCurrencyType = CurrencyTypes::Gem;
    int32_t buyAmount1 = 1;
    int32_t buyAmount2 = 10;
    int64_t buyPrice1 = 100;
    int64_t buyPrice2 = 900;
    platform::Ref<platform::TextLabel> priceText1;
    platform::Ref<platform::TextLabel> priceText2;
    platform::Ref<platform::Button> purchaseButton1;
    platform::Ref<platform::Button> purchaseButton2;
    platform::Ref<platform::SceneObject> purchaseCover1;
    platform::Ref<platform::SceneObject> purchaseCover2;

    /// The default copy table: five rows of the standard costs, then a row [0].
    static std::vector<Vardo::Helpers::SerializedArray<int>> DefaultNeeded();

    ~CardsHandler() override;

    /// The first controller created, or the scene's (inactive ones included) when the slot
    /// is empty.
    static CardsHandler* GetInstance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    CardPtr GetCard(int i) const;
    /// Copies the card's next level costs; 0 means it cannot be levelled.
    int GetNeededCard(const Card& card) const;
    bool IsCardMaxedOut(const Card& card) const;
    /// Cards needed for the next shop level (the last entry once the top is reached).
    int GetNeededCardCount() const;
    bool IsShopLevelMaxedOut() const;
    /// Buys pack 2 for a non-zero id, else pack 1 (bound to the purchase buttons).
    void Purchase(int id);
    /// Closes the purchase panel (bound to its close button).
    void CloseBoughtCardPanel() { boughtCardPanelActive = false; }
    /// One copy of each listed card (duplicates add several), then notifies.
    void AddCard(const std::vector<CardPtr>& picked);
    /// Scrolls the collection to the top and moves view `index` first.
    void OnCardPurchased(int index);
    void UpdatePurchaseUI();
    void UpdateUI();
    void Save();
    void Load();
    void SetUI();
    /// A catalogue index by the random pick around the current pick centre.
    int GetRandomCardIndex() const;

    // ---- equip slots ----
    void CheckUnlockedSlots();
    /// Starts the equip interaction for `card` (the card panel's equip button).
    void EquipItem(const CardPtr& card);
    /// Bound to the button of slot `i`: chooses it during an equip interaction, else opens
    /// the card panel for its card.
    void EquippedItemSlot(int i);
    /// Opens the card panel for the card of slot `index` (nothing for an empty slot).
    void SlotButton(int index);
    /// Cancels a pending equip choice.
    void InterruptEquipping();
    /// Empties the first slot holding `card` (the card panel's unequip button).
    void UnquipItem(const CardPtr& card);
    bool IsEquippedSlotFull(int i) const;
    /// At least one slot is unlocked (equipping into a full slot replaces its card).
    bool IsThereSpace() const;
    /// Each slot's card in slot order; none for an empty slot.
    std::vector<CardPtr> GetEquippedCards() const;
    /// An empty unlocked slot and an owned card that is not equipped exist.
    bool IsRemindable() const;
    /// "reminder" on the first empty slot in array order (locked or not).
    void TriggerSlotRemind();

private:
    platform::Sequence PurchaseSequence(int count);
    platform::Sequence EquippingSequence();
    void UpdateLevel();
    /// The pick centre for the shop level: maxBoughtCardPosition at the top level.
    void PlaceBoughtCardPosition();
    /// The rarity's row of neededCardCountsPerRarity (the last for a rarity beyond the rows).
    const Vardo::Helpers::SerializedArray<int>* NeededRow(const Card& card) const;
    bool ValidSlot(int i) const;
};

}  // namespace Vardo::Cards
