#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

namespace Tarvo::Tech {

// A paid bill's hop onto its resting place on the counter: it turns to the place's rotation and
// slides over it in 0.2 s while it rises 8 units above it and drops back.
class BillFlight {
public:
    static constexpr float kSeconds = 0.2f;
    static constexpr float kHopHeight = 8;

    static Engine::Sequence FlyTo(Engine::GameObject& bill, const Engine::GameObject& placeholder);
};

}  // namespace Tarvo::Tech
