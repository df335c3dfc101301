#pragma once
// A collectible card. The catalogue's Card records are also the live records of the player's
// collection: the collection controller loads levels and copies into them, views and equip
// slots hold shared references to them, purchases add copies to them. "No card" is an empty
// CardPtr.
#include "economy/cards/card_types.h"
#include "helpers/saturating.h"
#include "persistence/serialized_value.h"
#include "platform/ui/sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Vardo::Cards {

class CardDB;

class Card {
public:
    /// What is stored per card: its id, collected copies and level.
    struct SaveUnit {
        int32_t id = 0;
        int32_t count = 0;
        int32_t level = 0;

        SaveUnit() = default;
        SaveUnit(int32_t id_, int32_t count_, int32_t level_)
            : id(id_), count(count_), level(level_) {}
        friend bool operator==(const SaveUnit&, const SaveUnit&) = default;

        static constexpr auto serializedFields() {
            using Vardo::Helpers::Field;
            return std::make_tuple(Field("id", &SaveUnit::id), Field("count", &SaveUnit::count),
                                   Field("level", &SaveUnit::level));
        }
    };

    /// Per-level values, shared between a card and its copies.
    using Values = std::shared_ptr<const std::vector<float>>;

    /// A copy of every field but IsEquipped (which starts false); the per-level arrays are
    /// shared with `card`, not copied.
    Card(const Card& card);
    /// Identity, rarity, stat kinds, texts, icon, level and copies of `card`, with new values.
    Card(const Card& card, std::vector<float> damage, std::vector<float> defence,
         std::vector<float> effect, float duration, float coolDown);
    /// A new definition: ID, Level and CardCount are 0 (the catalogue gives the ID).
    Card(std::string name, std::string description, CardRarity rarity, CardStatType statType,
         std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
         float duration, float coolDown, platform::Sprite icon);
    Card& operator=(const Card&) = delete;

    int32_t ID() const { return _id; }
    CardRarity Rarity() const { return _rarity; }
    CardStatType StatType() const { return _statType; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    /// The value at index Level, clamped to the array; 0 for an empty array.
    float Damage() const { return AtLevel(_damage); }
    float Defence() const { return AtLevel(_defence); }
    float Effect() const { return AtLevel(_effect); }
    float Duration() const { return _duration; }
    float CoolDown() const { return _coolDown; }
    platform::Sprite Icon() const { return _icon; }
    /// Owned level, 0 for a card never levelled; shown to the player as Level + 1.
    int32_t Level() const { return _level; }
    /// Collected copies not yet spent on levels.
    int32_t CardCount() const { return _cardCount; }
    /// The per-level arrays themselves (shared with copies made by the copy constructor).
    const Values& DamageValues() const { return _damage; }
    const Values& DefenceValues() const { return _defence; }
    const Values& EffectValues() const { return _effect; }

    /// True while the card sits in an equip slot.
    bool IsEquipped = false;

    /// Never obtained: level 0 and no copies.
    bool IsLocked() const { return _level == 0 && _cardCount == 0; }
    /// Owned: a level or copies (the opposite of IsLocked).
    bool IsOwned() const { return !IsLocked(); }
    /// True exactly when LevelUp would succeed, judged by the scene's collection controller
    /// (false when there is none).
    bool IsReadyToUpgrade() const;

    SaveUnit GetSaveUnit() const { return SaveUnit(_id, _cardCount, _level); }
    /// Level and copies from the unit (its id is not used), both 0 without one.
    void Load(std::optional<SaveUnit> savedValue);
    void AddCard(int amount) { _cardCount = Vardo::Helpers::SaturatingAdd(_cardCount, amount); }
    /// Spends the copies the next level costs and gains one level, when the collection
    /// controller's table allows it; otherwise changes nothing.
    void LevelUp();

    /// A new card made by the copy constructor.
    std::shared_ptr<Card> Clone() const { return std::make_shared<Card>(*this); }

    /// Cards are the same card when their IDs are equal.
    friend bool operator==(const Card& a, const Card& b) { return a._id == b._id; }
    /// Present cards are equal by ID; two absent cards are equal; present never equals absent.
    static bool Equals(const Card* a, const Card* b) {
        if (!a || !b) return a == b;
        return *a == *b;
    }

private:
    friend class CardDB;
    float AtLevel(const Values& values) const;

    int32_t _id = 0;
    CardRarity _rarity = CardRarity::Common;
    CardStatType _statType = CardStatType::damage;
    std::string _name;
    std::string _description;
    Values _damage;
    Values _defence;
    Values _effect;
    float _duration = 0;
    float _coolDown = 0;
    platform::Sprite _icon;
    int32_t _level = 0;
    int32_t _cardCount = 0;
};

using CardPtr = std::shared_ptr<Card>;

/// Card::Equals on shared references.
inline bool SameCard(const CardPtr& a, const CardPtr& b) {
    return Card::Equals(a.get(), b.get());
}

}  // namespace Vardo::Cards
