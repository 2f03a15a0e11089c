#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace Tarvo::Tech {

// The salon's money; COINS is the only member.
enum class Currency : int32_t { COINS = 0 };

// The member's name ("COINS") is also its preferences key.
inline constexpr auto kCurrencyNames =
    Engine::MakeEnumNames<Currency>("currency", {{"COINS", Currency::COINS}}, "UNKNOWN_CURRENCY");
inline constexpr auto kAllCurrencies = kCurrencyNames.Values();

}  // namespace Tarvo::Tech
