#pragma once
#include <cstddef>
#include <vector>

namespace Salon {

// Wall times of a run's frames, in microseconds, and the figures a benchmark line reports.
class FrameTimes {
public:
    void Reserve(size_t count) { m_Micros.reserve(count); }
    void Add(float micros) { m_Micros.push_back(micros); }
    size_t Count() const { return m_Micros.size(); }
    // The value below which `fraction` of the frames fall; 0 with no frames.
    float Percentile(double fraction) const;
    float Max() const;

private:
    std::vector<float> m_Micros;
};

}  // namespace Salon
