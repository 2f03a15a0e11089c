#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech {

class OnboardingManager;

// The arrow at the player's feet that turns toward the current tutorial step.
class OnboardingArrow : public Engine::Component {
public:
    Engine::Ref<OnboardingManager> m_OnboardingManager;  // the scene's manager when unset
    float m_TurnSpeed = 500;                             // degrees per second

    void Start() override;
    void LateUpdate() override;
};

}  // namespace Tarvo::Tech
