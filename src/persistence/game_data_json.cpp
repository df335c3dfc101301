#include "persistence/game_data_json.h"

#include "persistence/json_numbers.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using Json = JsonNumbers::Json;

// One entry per field in declaration order; exactly one of the two members is set.
struct Field {
    const char* name;
    int gameData::*asInt;
    float gameData::*asFloat;
};

constexpr Field kFields[] = {
    {"level", &gameData::level, nullptr},
    {"currentExperience", nullptr, &gameData::currentExperience},
    {"requiredExperience", nullptr, &gameData::requiredExperience},
    {"minSliderValue", nullptr, &gameData::minSliderValue},
    {"fireRate", nullptr, &gameData::fireRate},
    {"meleeDamage", nullptr, &gameData::meleeDamage},
    {"fireRateCost", nullptr, &gameData::fireRateCost},
    {"fireRateLevel", &gameData::fireRateLevel, nullptr},
    {"firePowerCost", nullptr, &gameData::firePowerCost},
    {"firePowerLevel", &gameData::firePowerLevel, nullptr},
    {"incomeCost", nullptr, &gameData::incomeCost},
    {"incomeLevel", &gameData::incomeLevel, nullptr},
    {"gameLevel", &gameData::gameLevel, nullptr},
    {"lootTime", &gameData::lootTime, nullptr},
};

const Field* FieldNamed(std::string_view name) {
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace

GameDataJson::Result GameDataJson::Parse(std::string_view text) {
    Result out;
    if (text.size() > kMaxBytes) {
        out.error = fmt::format("the text is larger than {} bytes", kMaxBytes);
        return out;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        out.error = e.what();
        return out;
    }
    if (!root.is_object()) {
        out.error = fmt::format("the JSON text is {}, not an object", root.type_name());
        return out;
    }
    const gameData defaults;
    gameData data;
    for (const auto& [key, value] : root.items()) {
        const Field* field = FieldNamed(key);
        if (!field) {
            out.dropped.push_back(
                fmt::format("ignored the unknown key {}", JsonNumbers::Excerpt(Json(key))));
            continue;
        }
        if (field->asInt) {
            if (std::optional<int32_t> v = JsonNumbers::ToInt32(value)) {
                data.*field->asInt = *v;
                continue;
            }
            out.dropped.push_back(fmt::format("\"{}\" holds {}, not a 32-bit integer; it takes {}",
                                              field->name, JsonNumbers::Excerpt(value),
                                              defaults.*field->asInt));
        } else {
            if (std::optional<float> v = JsonNumbers::ToFloat(value)) {
                data.*field->asFloat = *v;
                continue;
            }
            out.dropped.push_back(fmt::format("\"{}\" holds {}, not a finite float; it takes {}",
                                              field->name, JsonNumbers::Excerpt(value),
                                              defaults.*field->asFloat));
        }
    }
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
