#pragma once
// A button handler that adds 1000 of a currency.
#include "persistence/currency_types.h"
#include "platform/core.h"

class CurrencyAdder : public platform::Behaviour {
public:
    CurrencyTypes currencyType = CurrencyTypes::Coins;
    void AddCurrency();
};
