#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Animator.h"

namespace Tarvo::Tech {

// Opens and closes a pair of held scissors while its animator's "Cut" is on; they rest half
// open otherwise. The blades turn about their screw (each blade's own origin) in the x-z plane.
class ScissorsSnip : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::GameObject> m_BladeA, m_BladeB;
    float m_OpenDegrees = 36;    // between the blades when fully open
    float m_SnipsPerSecond = 3;

    void LateUpdate() override;

private:
    float m_Phase = 0;
};

}  // namespace Tarvo::Tech
