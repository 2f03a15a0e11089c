#include "foundation/Constants.h"

#include <fmt/format.h>

#include <cmath>

namespace Tarvo::Tech {

std::string Constants::GetCointCountAsString(float displayValue) {
    // fmt's "{}" is the shortest text that reads back as the same number: 1.9, 12.3, 1, 999.
    if (displayValue >= 1'000'000.f) return fmt::format("{}M", std::trunc(displayValue / 100'000.f) / 10.0);
    if (displayValue >= 1'000.f) return fmt::format("{}K", std::trunc(displayValue / 100.f) / 10.0);
    return fmt::format("{}", displayValue);
}

}  // namespace Tarvo::Tech
