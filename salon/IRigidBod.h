#pragma once
#include "engine/core/Component.h"

namespace Tarvo::Tech {

// A marker behaviour kept for scenes that carry it; it does nothing.
class IRigidBod : public Engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace Tarvo::Tech
