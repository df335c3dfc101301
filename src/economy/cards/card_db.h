#pragma once
// The card catalogue: the authored card records in a fixed order and the collection's name,
// which prefixes every preference key of the collection. The catalogue's records are the live
// records of the player's collection (see Card).
#include "economy/cards/card.h"

#include <string>
#include <vector>

namespace Vardo::Cards {

class CardDB {
public:
    /// Takes the cards in catalogue order and gives each its position as its ID, so that the
    /// card at position i always has ID i. Absent entries are dropped with an error log.
    CardDB(std::string name, std::vector<CardPtr> cards);

    const std::string& Name() const { return _name; }
    int CardCount() const { return static_cast<int>(cards_.size()); }
    /// The card at position `id`; none outside [0, CardCount).
    CardPtr GetCard(int id) const;
    /// Replaces the card at position `id` (which takes `id` as its ID); ignored outside
    /// [0, CardCount) and for an absent card.
    void SetCard(int id, CardPtr card);
    const std::vector<CardPtr>& cards() const { return cards_; }

private:
    std::vector<CardPtr> cards_;
    std::string _name;
};

}  // namespace Vardo::Cards
