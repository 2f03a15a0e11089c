#pragma once
#include <cstdint>

namespace Vestra {

// A message has exactly one of Info, Warning and Error; filters are masks of them.
enum class Severity : int32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

// Every bit but the sign bit: the filter that lets any severity through.
inline constexpr Severity kAnySeverity = static_cast<Severity>(2147483647);

constexpr Severity operator|(Severity a, Severity b) {
    return static_cast<Severity>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Severity operator&(Severity a, Severity b) {
    return static_cast<Severity>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool SharesAnyBit(Severity mask, Severity severity) { return (mask & severity) != Severity::None; }

}  // namespace Vestra
