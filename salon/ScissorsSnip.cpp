/*
 * Swings two blades in opposite directions from a sine wave while the animator's "Cut" is set.
 */
#include "salon/ScissorsSnip.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Tarvo::Tech {

void ScissorsSnip::LateUpdate() {
    const Engine::Animator* animator = m_Animator.Get();
    const bool cutting = animator && animator->GetBool("Cut");
    float open = 0.5f;
    if (cutting) {
        // Wrapped at one full turn, so the phase stays small and precise.
        m_Phase = std::fmod(m_Phase + GetRuntime().GetClock().DeltaTime() * m_SnipsPerSecond * 2 * std::numbers::pi_v<float>,
                            2 * std::numbers::pi_v<float>);
        open = 0.5f + 0.5f * std::sin(m_Phase);
    }
    // Each blade takes half the angle: at 36 degrees, 18 when fully open and 9 at rest.
    const float half = m_OpenDegrees * 0.5f * open;
    if (Engine::GameObject* a = m_BladeA.Get()) a->GetTransform().SetLocalEulerAngles({0, -half, 0});
    if (Engine::GameObject* b = m_BladeB.Get()) b->GetTransform().SetLocalEulerAngles({0, half, 180});
}

}  // namespace Tarvo::Tech
