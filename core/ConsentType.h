#pragma once
#include <cstdint>
#include <string>

namespace Vestra::Privacy {

// What the player can consent to; a bit set, so any value may combine several types (a mask).
enum class ConsentType : int32_t {
    None = 0,
    PrivacyPolicy = 1,
    Analytics = 2,
    Profiling = 4,
    AdvertisingIdentifier = 8,
    Over16YearsOld = 16,
    All = 31,
};

constexpr ConsentType operator|(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ConsentType operator&(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr ConsentType operator~(ConsentType a) { return static_cast<ConsentType>(~static_cast<int32_t>(a)); }
constexpr ConsentType& operator|=(ConsentType& a, ConsentType b) { return a = a | b; }
// True when the two masks share a type.
constexpr bool Overlaps(ConsentType a, ConsentType b) { return (a & b) != ConsentType::None; }
// True when every type of `inner` is in `outer`.
constexpr bool Contains(ConsentType outer, ConsentType inner) { return (outer & inner) == inner; }
// One of the five single types (not None, All or a combination).
constexpr bool IsSingleType(ConsentType type) {
    const auto v = static_cast<int32_t>(type);
    return v > 0 && v < 32 && (v & (v - 1)) == 0;
}

// A member's name ("Analytics"); a mask as its members' names joined by ", " ("PrivacyPolicy,
// Analytics"), "All" for every type, "None" for none; bits outside All as their number.
std::string ToString(ConsentType type);

}  // namespace Vestra::Privacy
