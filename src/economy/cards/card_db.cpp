/*
 * Keeps the catalogue in step with its IDs: a card's ID is its index, so lookup is a bounds check
 * and an array access.
 */
#include "economy/cards/card_db.h"

#include "platform/assert.h"
#include "platform/log.h"

#include <utility>

namespace Vardo::Cards {

CardDB::CardDB(std::string name, std::vector<CardPtr> cards) : _name(std::move(name)) {
    cards_.reserve(cards.size());
    for (CardPtr& c : cards) {
        if (!LW_ASSERT(c, fmt::format("CardDB '{}': an empty catalogue entry is dropped", _name)))
            continue;
        // The size before the push is the next free index, so dropped entries leave no gap: A,
        // empty, B gives B ID 1.
        c->_id = static_cast<int32_t>(cards_.size());
        cards_.push_back(std::move(c));
    }
}

CardPtr CardDB::GetCard(int id) const {
    if (id < 0 || id >= CardCount()) return nullptr;
    return cards_[static_cast<size_t>(id)];
}

void CardDB::SetCard(int id, CardPtr card) {
    if (id < 0 || id >= CardCount() || !card) return;
    card->_id = id;
    cards_[static_cast<size_t>(id)] = std::move(card);
}

}  // namespace Vardo::Cards
