#pragma once
// The wallet's currencies. The member names are part of stored preference keys
// ("Currency_Coins", "CoinsRewardIndex"), so they must never be renamed.
#include <string_view>

enum class CurrencyTypes { Coins = 0, Gem = 1, Diamond = 2, Cubes = 3 };

/// The member name of a currency ("Coins", "Gem", "Diamond", "Cubes"); "" for other values.
constexpr std::string_view CurrencyTypesName(CurrencyTypes type) {
    switch (type) {
        case CurrencyTypes::Coins:
            return "Coins";
        case CurrencyTypes::Gem:
            return "Gem";
        case CurrencyTypes::Diamond:
            return "Diamond";
        case CurrencyTypes::Cubes:
            return "Cubes";
    }
    return "";
}
