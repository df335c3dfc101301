#pragma once
// The JSON text of a gameData record: one pretty-printed object, keys in declaration order.
#include "persistence/game_data.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameDataJson {
public:
    /// Texts larger than this are refused whole.
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    struct [[nodiscard]] Result {
        /// None when the text is too large, not JSON or not a JSON object.
        std::optional<gameData> data;
        /// Why there is no data.
        std::string error;
        /// One line per value that was not taken (of the wrong type, or outside the range the
        /// game can use for its field, which then keeps the new-game value), and one for the
        /// keys the record does not have. Lines name fields and kinds, never stored content.
        std::vector<std::string> dropped;
    };

    /// Reads a record; missing keys keep the new-game values, floats accept integer and
    /// fraction forms, ints accept whole numbers only.
    static Result Parse(std::string_view text);
    /// The record as pretty-printed JSON. A float that is not finite is written as null (and
    /// so reads back as the new-game value).
    static std::string Write(const gameData& data);
};
