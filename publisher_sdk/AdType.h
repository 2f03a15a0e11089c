#pragma once
#include <cstdint>

namespace Quillon::HyperCasual {

enum class AdType : int32_t { interstitial = 0, rewarded = 1, banner = 2 };

// The member name, which analytics receives as "ad_type".
inline const char* ToString(AdType type) {
    switch (type) {
        case AdType::interstitial: return "interstitial";
        case AdType::rewarded: return "rewarded";
        case AdType::banner: return "banner";
    }
    return "unknown";
}

}  // namespace Quillon::HyperCasual
