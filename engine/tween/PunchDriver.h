#pragma once
#include <functional>

#include "engine/base/Vector3.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// Kicks a vector towards `punch` and lets it spring back, decaying to exactly where it started.
class PunchDriver final : public TweenDriver {
public:
    // `vibrato`: oscillations over the tween; `elasticity` 0..1: how far it swings past the start.
    PunchDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, int vibrato,
                float elasticity);
    void Begin(bool relative, bool from) override;
    void Apply(float eased, float linear) override;

private:
    std::function<Vector3()> m_Get;
    std::function<void(Vector3)> m_Set;
    Vector3 m_Punch, m_Start;
    float m_Vibrato, m_Elasticity;
};

}  // namespace Engine
