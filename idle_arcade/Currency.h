#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarvo::Tech {

// The salon's money; COINS is the only member.
enum class Currency : int32_t { COINS = 0 };

inline constexpr std::array<Currency, 1> kAllCurrencies{Currency::COINS};

// The member's name ("COINS"), as its preferences key spells it.
std::string_view CurrencyName(Currency currency);
std::optional<Currency> CurrencyFromName(std::string_view name);

}  // namespace Tarvo::Tech
