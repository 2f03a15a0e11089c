#pragma once
#include "engine/base/Quaternion.h"

namespace Tarvo::Tech {

// `from` turned toward `to` by at most `maxDegrees`.
inline Engine::Quaternion RotateToward(Engine::Quaternion from, Engine::Quaternion to, float maxDegrees) {
    const float angle = Engine::Quaternion::Angle(from, to);
    if (angle <= maxDegrees || angle <= 1e-4f) return to;
    return Engine::Quaternion::Slerp(from, to, maxDegrees / angle);
}

}  // namespace Tarvo::Tech
