#pragma once
#include <functional>

#include "engine/base/Vector3.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// Moves a point to an end point in one or more arcs over +Y (items hopping onto a stack).
class JumpDriver final : public TweenDriver {
public:
    // `power`: height of each arc above the straight line; `jumps`: arcs on the way.
    JumpDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float power,
               int jumps);
    void Begin(bool relative, bool from) override;
    // The ease shapes the travel; the arcs follow linear progress so every hop has the same shape.
    void Apply(float eased, float linear) override;

private:
    std::function<Vector3()> m_Get;
    std::function<void(Vector3)> m_Set;
    Vector3 m_Given, m_Start, m_End;
    float m_Power;
    int m_Jumps;
};

}  // namespace Engine
