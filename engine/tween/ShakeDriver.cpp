/*
 * Walks through a list of random offsets fixed at construction, blending between neighbours and
 * fading the result by 1 - eased around the value Begin reads.
 */
#include "engine/tween/ShakeDriver.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShakeDriver::ShakeDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
                         int shakes, Random& random)
    : m_Get(std::move(getter)), m_Set(std::move(setter)) {
    const int count = std::max(1, shakes);
    m_Offsets.reserve(static_cast<size_t>(count) + 2);
    m_Offsets.push_back(Vector3::Zero());
    for (int i = 0; i < count; ++i) {
        const Vector3 dir{random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
        m_Offsets.push_back(Vector3::Scale(dir.Normalized(), strength));
    }
    m_Offsets.push_back(Vector3::Zero());
}

void ShakeDriver::Begin(bool, bool) { m_Start = m_Get(); }

void ShakeDriver::Apply(float eased, float) {
    if (eased <= 0.f || eased >= 1.f) {
        m_Set(m_Start);
        return;
    }
    // With 3 shakes there are 5 offsets and 4 steps, so eased 0.5 gives along 2: exactly the
    // second random offset, at half size.
    const float along = eased * static_cast<float>(m_Offsets.size() - 1);
    // The cap keeps i + 1 inside the list if rounding brings along up to the last index.
    const size_t i = std::min(static_cast<size_t>(along), m_Offsets.size() - 2);
    const Vector3 offset = Vector3::Lerp(m_Offsets[i], m_Offsets[i + 1], along - static_cast<float>(i));
    m_Set(m_Start + offset * (1.f - eased));
}

}  // namespace Engine
