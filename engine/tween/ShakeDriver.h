#pragma once
#include <functional>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// Jitters a vector through random offsets that shrink to nothing, ending exactly at the start.
// The offsets are drawn when the shake is made, so a seeded run shakes the same way every time.
class ShakeDriver final : public TweenDriver {
public:
    // `shakes`: how many random offsets are visited; `strength` scales each axis.
    ShakeDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength, int shakes,
                Random& random);
    void Begin(bool relative, bool from) override;
    void Apply(float eased, float linear) override;

private:
    std::function<Vector3()> m_Get;
    std::function<void(Vector3)> m_Set;
    std::vector<Vector3> m_Offsets;  // zero at both ends
    Vector3 m_Start;
};

}  // namespace Engine
