#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace Tarvo::Tech {

// Breathes between two flat scales: up, then down, a thousand times.
class Pulse : public Engine::Component {
public:
    static constexpr int kRepeats = 1000;

    Engine::Vector3 scaleUpTo{1.1f, 1.1f, 0};
    float scaleUpTime = 0.5f;
    Engine::Vector3 scaleDownTo{1, 1, 0};
    float scaleDownTime = 0.5f;

    void Start() override;

private:
    Engine::Sequence m_Sequence;
};

}  // namespace Tarvo::Tech
