/*
 * Turns a gameData record into JSON text and back, both directions driven by one table that ties a
 * key to a member and its accepted range. Parse refuses the whole text when it is oversized,
 * malformed or not an object; otherwise it starts from new-game values, overwrites the fields
 * whose values pass the type and range tests, and notes the rest as lines in the result. Write
 * walks the same table but tests no range, so an out-of-range value is written and then refused on
 * the next read.
 */
#include "persistence/game_data_json.h"

#include "persistence/json_numbers.h"
#include "persistence/stored_range.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using Json = JsonNumbers::Json;
namespace R = StoredRanges;

// One entry per field in declaration order; exactly one of the two members is set, with the
// range the game can use for it.
struct Field {
    const char* name;
    int gameData::*asInt;
    float gameData::*asFloat;
    StoredRange<int32_t> intRange;
    StoredRange<float> floatRange;
};

// Fills the range slot an entry does not use; Parse looks only at the range that belongs to the
// member pointer that is set.
constexpr StoredRange<int32_t> kNoInt{0, 0};
constexpr StoredRange<float> kNoFloat{0, 0};

// A record member without an entry here is neither written nor read. The names are the file's
// keys, so after a rename the old key counts as unknown and the field falls back to its new-game
// value.
constexpr Field kFields[] = {
    {"level", &gameData::level, nullptr, R::kEvolutionLevel, kNoFloat},
    {"currentExperience", nullptr, &gameData::currentExperience, kNoInt, R::kExperience},
    {"requiredExperience", nullptr, &gameData::requiredExperience, kNoInt, R::kExperience},
    {"minSliderValue", nullptr, &gameData::minSliderValue, kNoInt, R::kExperience},
    {"fireRate", nullptr, &gameData::fireRate, kNoInt, R::kAttackInterval},
    {"meleeDamage", nullptr, &gameData::meleeDamage, kNoInt, R::kMeleeDamage},
    {"fireRateCost", nullptr, &gameData::fireRateCost, kNoInt, R::kPrice},
    {"fireRateLevel", &gameData::fireRateLevel, nullptr, R::kPurchaseLevel, kNoFloat},
    {"firePowerCost", nullptr, &gameData::firePowerCost, kNoInt, R::kPrice},
    {"firePowerLevel", &gameData::firePowerLevel, nullptr, R::kPurchaseLevel, kNoFloat},
    {"incomeCost", nullptr, &gameData::incomeCost, kNoInt, R::kPrice},
    {"incomeLevel", &gameData::incomeLevel, nullptr, R::kPurchaseLevel, kNoFloat},
    {"gameLevel", &gameData::gameLevel, nullptr, R::kGameLevelField, kNoFloat},
    {"lootTime", &gameData::lootTime, nullptr, R::kLootTime, kNoFloat},
};

// The match is exact and case-sensitive; null tells Parse to count the key as unknown.
const Field* FieldNamed(std::string_view name) {
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

// What kind of value a key holds, for log lines: never the value itself, since the text may
// be anything that was put in the file's place.
const char* KindOf(const Json& value) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    // The last two answers are right only because Parse asks after the 32-bit conversion has
    // failed: 3.5 ends here, 3000000000 on the next line.
    if (value.is_number_float()) return "a number that is not a whole 32-bit one";
    return "a number beyond 32 bits";
}

}  // namespace

GameDataJson::Result GameDataJson::Parse(std::string_view text) {
    Result out;
    // FileDataHandler bounds its file reads by the same limit, but staged text reaches this point
    // unmeasured. A text of exactly kMaxBytes is still accepted.
    if (text.size() > kMaxBytes) {
        out.error = fmt::format("the text is larger than {} bytes", kMaxBytes);
        return out;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library's message quotes what it last read; the byte offset tells enough.
        out.error = fmt::format("the text is not valid JSON (a syntax error at byte {})", e.byte);
        return out;
    } catch (const Json::out_of_range&) {
        out.error = "the text holds a number too large for JSON";
        return out;
    } catch (const Json::exception&) {
        // The base class has to be caught last, or it would swallow the two specific cases above;
        // a number such as 1e999 raises out_of_range.
        out.error = "the text is not valid JSON";
        return out;
    }
    if (!root.is_object()) {
        out.error = fmt::format("the JSON text is {}, not an object", root.type_name());
        return out;
    }
    // Kept apart from data so that the log lines can name the fallback.
    const gameData defaults;
    gameData data;
    size_t unknown = 0;
    for (const auto& [key, value] : root.items()) {
        const Field* field = FieldNamed(key);
        if (!field) {
            ++unknown;
            continue;
        }
        if (field->asInt) {
            const int32_t fallback = defaults.*field->asInt;
            // For fireRateLevel, 2.0 is taken as 2, while 2.5 adds a line and leaves the field at
            // 1.
            if (std::optional<int32_t> v = JsonNumbers::ToInt32(value)) {
                if (field->intRange.Contains(*v)) {
                    data.*field->asInt = *v;
                    continue;
                }
                out.dropped.push_back(fmt::format("\"{}\" holds a number outside {}; it takes {}",
                                                  field->name, field->intRange.Text(), fallback));
                continue;
            }
            out.dropped.push_back(fmt::format("\"{}\" holds {}, not a 32-bit integer; it takes {}",
                                              field->name, KindOf(value), fallback));
        } else {
            const float fallback = defaults.*field->asFloat;
            // An integer is accepted here too; 1e300 is a valid JSON number but too large for a
            // float, so the field keeps its fallback.
            if (std::optional<float> v = JsonNumbers::ToFloat(value)) {
                if (field->floatRange.Contains(*v)) {
                    data.*field->asFloat = *v;
                    continue;
                }
                out.dropped.push_back(fmt::format("\"{}\" holds a number outside {}; it takes {}",
                                                  field->name, field->floatRange.Text(), fallback));
                continue;
            }
            out.dropped.push_back(fmt::format(
                "\"{}\" holds {}, not a finite float; it takes {}", field->name,
                value.is_number() ? "a number beyond a float" : KindOf(value), fallback));
        }
    }
    // Unknown keys share one line, so a file full of foreign keys cannot flood the log.
    if (unknown > 0)
        out.dropped.push_back(fmt::format("ignored {} key{} the record does not have", unknown,
                                          unknown == 1 ? "" : "s"));
    // Set even if every value was dropped: "{}" yields a complete new-game record with an empty
    // error.
    out.data = data;
    return out;
}

std::string GameDataJson::Write(const gameData& data) {
    Json root = Json::object();
    for (const Field& f : kFields) {
        if (f.asInt)
            root[f.name] = data.*f.asInt;
        else
            root[f.name] = JsonNumbers::FromFloat(data.*f.asFloat);
    }
    return root.dump(4, ' ', false, Json::error_handler_t::replace);
}
