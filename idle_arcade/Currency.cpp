/*
 * Turns a currency into its name and back, matching by a scan over kAllCurrencies; an unlisted
 * name gives nullopt.
 */
#include "idle_arcade/Currency.h"

namespace Tarvo::Tech {

std::string_view CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::COINS: return "COINS";
    }
    return "UNKNOWN_CURRENCY";
}

std::optional<Currency> CurrencyFromName(std::string_view name) {
    for (Currency c : kAllCurrencies)
        if (CurrencyName(c) == name) return c;
    return std::nullopt;
}

}  // namespace Tarvo::Tech
