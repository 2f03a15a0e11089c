/*
 * Stateless helpers that wrap level and palette numbers into a loop, parse vectors and convert
 * angles.
 */
#include "foundation/Helper.h"

#include <cstdlib>
#include <sstream>
#include <vector>


namespace Tarvo::Tech {

int Helper::GetResolvedLevelNumber(int currentLevelNumber, int maxLevelNumber, int levelToLoopAfterMax) {
    // The loop below needs a negative step to end; a loop point at or above the maximum would give
    // zero or more.
    if (levelToLoopAfterMax >= maxLevelNumber) return currentLevelNumber;  // would never come below
    while (currentLevelNumber > maxLevelNumber) currentLevelNumber += levelToLoopAfterMax - maxLevelNumber;
    return currentLevelNumber;
}

// Zero-based, so the length itself is already out of range: index 5 of 5 looping at 2 gives 5 + 2
// - 5 = 2.
int Helper::GetResolvedPaletteIndex(int currentIndex, int maxLength, int indexToLoopAfter) {
    if (indexToLoopAfter >= maxLength) return currentIndex;
    while (currentIndex >= maxLength) currentIndex += indexToLoopAfter - maxLength;
    return currentIndex;
}

Engine::Vector3 Helper::StringToVector3(const std::string& sVector) {
    std::string s = sVector;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    std::vector<float> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(std::strtof(part.c_str(), nullptr));
    // Pads missing parts with 0 and drops extras: "1,2" gives (1, 2, 0).
    parts.resize(3, 0.f);
    return {parts[0], parts[1], parts[2]};
}

// Meant for angles from 0 to 360: 270 becomes -90, while 180 stays 180.
float Helper::SignedAngle(float angle) { return angle > 180.f ? angle - 360.f : angle; }

}  // namespace Tarvo::Tech
