#pragma once
#include <cstdint>

namespace Tarvo::Tech::IdleArcade {

// The two price curves of the upgrades.
class CostFunctions {
public:
    // baseCost x growth^currentLevel: the first purchase (from level 1) already costs baseCost x growth.
    static float ExponentialCost(int32_t baseCost, int32_t currentLevel, float growth);
    // baseCost + growth x (currentLevel - 1): the first purchase costs exactly baseCost.
    static float LinearCost(int32_t baseCost, int32_t currentLevel, int32_t growth);
};

}  // namespace Tarvo::Tech::IdleArcade
