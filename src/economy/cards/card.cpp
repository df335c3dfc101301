/*
 * Holds the card record's copying, per-level lookup, loading and levelling. Level and copy count
 * change together: Load replaces both, and LevelUp trades copies for a level. The cost and the
 * level cap come from the scene's CardsHandler, so without one a card can still be read and loaded
 * but not levelled.
 */
#include "economy/cards/card.h"

#include "economy/cards/cards_handler.h"
#include "helpers/saturating.h"
#include "persistence/stored_range.h"

#include <algorithm>
#include <utility>

namespace Vardo::Cards {

namespace {
Card::Values Share(std::vector<float> values) {
    return std::make_shared<const std::vector<float>>(std::move(values));
}
}  // namespace

// The members are listed by hand to leave IsEquipped at false. A new field has to be added here as
// well, or copies silently get its default.
Card::Card(const Card& card)
    : _id(card._id),
      _rarity(card._rarity),
      _statType(card._statType),
      _name(card._name),
      _description(card._description),
      _damage(card._damage),
      _defence(card._defence),
      _effect(card._effect),
      _duration(card._duration),
      _coolDown(card._coolDown),
      _icon(card._icon),
      _level(card._level),
      _cardCount(card._cardCount) {}

// Keeping the ID means the result still compares equal to `card`, although its values differ.
Card::Card(const Card& card, std::vector<float> damage, std::vector<float> defence,
           std::vector<float> effect, float duration, float coolDown)
    : _id(card._id),
      _rarity(card._rarity),
      _statType(card._statType),
      _name(card._name),
      _description(card._description),
      _damage(Share(std::move(damage))),
      _defence(Share(std::move(defence))),
      _effect(Share(std::move(effect))),
      _duration(duration),
      _coolDown(coolDown),
      _icon(card._icon),
      _level(card._level),
      _cardCount(card._cardCount) {}

// Level and copies stay at their zero defaults, so a new definition counts as locked.
Card::Card(std::string name, std::string description, CardRarity rarity, CardStatType statType,
           std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
           float duration, float coolDown, platform::Sprite icon)
    : _rarity(rarity),
      _statType(statType),
      _name(std::move(name)),
      _description(std::move(description)),
      _damage(Share(std::move(damage))),
      _defence(Share(std::move(defence))),
      _effect(Share(std::move(effect))),
      _duration(duration),
      _coolDown(coolDown),
      _icon(icon) {}

// The level is not bound to the array's length: with 5 values, level 7 reads index 4, the last
// one.
float Card::AtLevel(const Values& values) const {
    if (!values || values->empty()) return 0;
    const int last = static_cast<int>(values->size()) - 1;
    return (*values)[std::clamp(_level, 0, last)];
}

bool Card::IsReadyToUpgrade() const {
    const CardsHandler* handler = CardsHandler::GetInstance();
    if (!handler) return false;
    if (handler->IsCardMaxedOut(*this)) return false;
    const int needed = handler->GetNeededCard(*this);
    // A cost of 0 means there is no next level to buy, not a free one; without that test any copy
    // count would pass.
    return needed != 0 && _cardCount >= needed;
}

void Card::Load(std::optional<SaveUnit> savedValue) {
    _level = savedValue ? savedValue->level : 0;
    _cardCount = savedValue ? savedValue->count : 0;
    // Stored numbers the collection cannot use (a negative level or count) start from 0.
    for (int* value : {&_level, &_cardCount}) {
        // Each number is judged alone: a stored level of -3 with 12 copies loads as level 0 and
        // keeps the 12 copies.
        if (StoredRanges::kCount.Contains(*value)) continue;
        platform::Log::Warning("Card '{}': a stored {} outside {}; it starts from 0", _name,
                               value == &_level ? "level" : "count", StoredRanges::kCount.Text());
        *value = 0;
    }
}

void Card::LevelUp() {
    const CardsHandler* handler = CardsHandler::GetInstance();
    if (!handler) {
        platform::Log::Warning("Card '{}': no collection controller to level up with", _name);
        return;
    }
    // These tests mirror IsReadyToUpgrade and must change together with it, since views enable
    // their upgrade controls from that answer.
    if (handler->IsCardMaxedOut(*this)) return;
    const int needed = handler->GetNeededCard(*this);
    if (needed == 0 || _cardCount < needed) return;
    // Surplus copies carry over to the next level: 12 copies at a cost of 10 leave 2.
    _cardCount -= needed;
    _level = Vardo::Helpers::SaturatingAdd(_level, 1);
}

}  // namespace Vardo::Cards
