#pragma once
#include <string>

#include "engine/base/Vector3.h"

namespace Tarvo::Tech {

// Stateless utilities of the framework.
class Helper {
public:
    // While over the maximum, step back by (maximum - loop point): 21 of 20 looping at 2 gives 3.
    static int GetResolvedLevelNumber(int currentLevelNumber, int maxLevelNumber, int levelToLoopAfterMax);
    static int GetResolvedPaletteIndex(int currentIndex, int maxLength, int indexToLoopAfter);
    // "(1, 2, 3)" or "1,2,3" to a vector; parts that do not parse read as 0.
    static Engine::Vector3 StringToVector3(const std::string& sVector);
    static float SignedAngle(float angle);
};

}  // namespace Tarvo::Tech
