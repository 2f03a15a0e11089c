/*
 * Answers percentile and maximum queries over the recorded frame times, with 0 when there are
 * none.
 */
#include "app/FrameTimes.h"

#include <algorithm>

namespace Salon {

float FrameTimes::Percentile(double fraction) const {
    if (m_Micros.empty()) return 0;
    // nth_element reorders its input, so it works on a copy.
    std::vector<float> values = m_Micros;
    // Half of 5 frames is 2.5, giving index 2, the median; the clamp keeps a fraction of 1 in
    // range.
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

float FrameTimes::Max() const { return m_Micros.empty() ? 0.f : *std::max_element(m_Micros.begin(), m_Micros.end()); }

}  // namespace Salon
