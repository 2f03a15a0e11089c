#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace Quillon::HyperCasual {

enum class AdType : int32_t { interstitial = 0, rewarded = 1, banner = 2 };

// The member names, which analytics receives as "ad_type".
inline constexpr auto kAdTypeNames = Engine::MakeEnumNames<AdType>(
    "ad type", {{"interstitial", AdType::interstitial}, {"rewarded", AdType::rewarded}, {"banner", AdType::banner}},
    "unknown");

}  // namespace Quillon::HyperCasual
