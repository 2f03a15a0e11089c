/*
 * Interpolates a point between two ends captured by Begin, adding a parabolic height along
 * Vector3::Up() for each hop; Apply needs Begin to have run.
 */
#include "engine/tween/JumpDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"

namespace Engine {

JumpDriver::JumpDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float power, int jumps)
    : m_Get(std::move(getter)), m_Set(std::move(setter)), m_Given(end), m_End(end), m_Power(power),
      m_Jumps(std::max(1, jumps)) {}

void JumpDriver::Begin(bool relative, bool from) {
    const Vector3 current = m_Get();
    const Vector3 given = relative ? current + m_Given : m_Given;
    m_Start = from ? given : current;
    m_End = from ? current : given;
}

void JumpDriver::Apply(float eased, float linear) {
    // Sets the stored end itself, so no rounding from the interpolation below is left in the final
    // position.
    if (eased == 1.f && linear >= 1.f) {
        m_Set(m_End);
        return;
    }
    if (eased == 0.f && linear <= 0.f) {
        m_Set(m_Start);
        return;
    }
    // With 2 jumps, linear 0.25 gives hops 0.5 and phase 0.5, so height is 4 * 0.25 = 1 times
    // m_Power, the peak. At 0.5 the phase wraps to 0 and the point touches the line.
    const float hops = Mathf::Clamp01(linear) * static_cast<float>(m_Jumps);
    const float phase = hops - std::floor(hops);
    const float height = m_Power * 4.f * phase * (1.f - phase);
    m_Set(m_Start + (m_End - m_Start) * eased + Vector3::Up() * height);
}

}  // namespace Engine
