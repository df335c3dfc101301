/*
 * Credits a fixed amount through the wallet, which saves it at once without the pop animation, or
 * logs a warning without a wallet.
 */
#include "enemies/currency_adder.h"

#include "economy/currency/currencies_handler.h"

namespace {
constexpr int64_t kAmount = 1000;
}  // namespace

void CurrencyAdder::AddCurrency() {
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
        wallet->UpdateCurrency(kAmount, currencyType, false, false);
    else
        platform::Log::Warning("CurrencyAdder '{}': no wallet in the scene", name());
}
