#pragma once
// The permanent stats. The member names are part of the stored keys ("Stat_Attack"), so they
// must never be renamed.
#include <cstdint>
#include <string_view>

namespace Vardo::Stats {

enum class StatTypes : int32_t { Attack = 0, Defence = 1, Income = 2 };

/// The member name of a stat type ("Attack", "Defence", "Income"); "" for other values.
constexpr std::string_view StatTypesName(StatTypes type) {
    switch (type) {
        case StatTypes::Attack:
            return "Attack";
        case StatTypes::Defence:
            return "Defence";
        case StatTypes::Income:
            return "Income";
    }
    return "";
}

}  // namespace Vardo::Stats
