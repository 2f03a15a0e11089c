#pragma once
#include <array>
#include <cstdint>

#include "core/ConsentType.h"

namespace Vestra::Privacy {

// The order in which views are shown: a view's place is that of the first type it asks about.
class ConsentPriority {
public:
    static constexpr std::array<ConsentType, 5> Order = {ConsentType::PrivacyPolicy, ConsentType::Analytics,
                                                         ConsentType::Profiling, ConsentType::Over16YearsOld,
                                                         ConsentType::AdvertisingIdentifier};
    static constexpr int32_t NotListed = 2147483647;

    // 0..4, or NotListed for a mask that holds none of the types.
    static int32_t IndexOf(ConsentType mask);
};

}  // namespace Vestra::Privacy
