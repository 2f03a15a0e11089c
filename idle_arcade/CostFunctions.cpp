#include "idle_arcade/CostFunctions.h"

#include <cmath>

namespace Tarvo::Tech::IdleArcade {

float CostFunctions::ExponentialCost(int32_t baseCost, int32_t currentLevel, float growth) {
    return static_cast<float>(std::pow(static_cast<double>(growth), currentLevel) * baseCost);
}

float CostFunctions::LinearCost(int32_t baseCost, int32_t currentLevel, int32_t growth) {
    // Wide arithmetic: a level far past its maximum must not overflow into a negative price.
    const int64_t cost =
        static_cast<int64_t>(baseCost) + static_cast<int64_t>(growth) * (static_cast<int64_t>(currentLevel) - 1);
    return static_cast<float>(cost);
}

}  // namespace Tarvo::Tech::IdleArcade
