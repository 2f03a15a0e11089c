/*
 * Offsets a vector along m_Punch by a sine wave whose size falls linearly to zero, around the
 * value Begin reads.
 */
#include "engine/tween/PunchDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"

namespace Engine {

PunchDriver::PunchDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                         int vibrato, float elasticity)
    : m_Get(std::move(getter)),
      m_Set(std::move(setter)),
      m_Punch(punch),
      m_Vibrato(static_cast<float>(std::max(1, vibrato))),
      m_Elasticity(Mathf::Clamp01(elasticity)) {}

void PunchDriver::Begin(bool, bool) { m_Start = m_Get(); }

void PunchDriver::Apply(float eased, float) {
    if (eased <= 0.f || eased >= 1.f) {
        m_Set(m_Start);
        return;
    }
    // With vibrato 1 and elasticity 0.5, eased 0.75 gives a sine of -1, halved to -0.5, then times
    // 0.25: the offset is -0.125 of the punch.
    float swing = std::sin(eased * m_Vibrato * 2.f * Mathf::Pi);
    if (swing < 0.f) swing *= m_Elasticity;
    m_Set(m_Start + m_Punch * (swing * (1.f - eased)));
}

}  // namespace Engine
