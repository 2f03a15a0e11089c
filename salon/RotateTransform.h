#pragma once
#include "engine/core/Component.h"

namespace Tarvo::Tech {

// Spins clockwise about the world z axis in unscaled time, so slow motion does not slow it.
class RotateTransform : public Engine::Component {
public:
    float m_RotationSpeed = 10;  // degrees per second
    bool IsRotation = false;     // spinning now: on while enabled

    void OnEnable() override { IsRotation = true; }
    void OnDisable() override { IsRotation = false; }
    void Update() override;
};

}  // namespace Tarvo::Tech
