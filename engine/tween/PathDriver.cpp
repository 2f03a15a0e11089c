/*
 * Flattens a path into a polyline when the tween starts, then finds positions on it by distance
 * travelled. Begin builds m_Samples and m_Distances side by side, one distance per sample, and At
 * relies on that pairing. Apply turns eased progress into a share of the total length, so uneven
 * spacing of the points does not change the speed.
 */
#include "engine/tween/PathDriver.h"

#include <algorithm>

#include "engine/base/Mathf.h"

namespace Engine {

namespace {

constexpr int kSamplesPerSegment = 16;  // enough for constant speed on the curves game paths use

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
           0.5f;
}

}  // namespace

PathDriver::PathDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       std::vector<Vector3> points, PathType type)
    : m_Get(std::move(getter)), m_Set(std::move(setter)), m_Points(std::move(points)), m_Type(type) {}

void PathDriver::Begin(bool relative, bool) {
    std::vector<Vector3> knots{m_Get()};
    // Relative points are all offset from the first knot, not from the point before them.
    for (Vector3 p : m_Points) knots.push_back(relative ? knots.front() + p : p);
    m_Samples.clear();
    m_Samples.push_back(knots.front());
    for (size_t i = 0; i + 1 < knots.size(); ++i) {
        if (m_Type == PathType::Linear) {
            m_Samples.push_back(knots[i + 1]);
            continue;
        }
        // The curve needs a neighbour on both sides, so the first and last segments repeat their
        // end knot in place of the missing one.
        const Vector3 p0 = knots[i > 0 ? i - 1 : 0];
        const Vector3 p3 = knots[std::min(i + 2, knots.size() - 1)];
        for (int s = 1; s < kSamplesPerSegment; ++s)
            m_Samples.push_back(CatmullRom(p0, knots[i], knots[i + 1], p3, static_cast<float>(s) / kSamplesPerSegment));
        // The knot itself is stored instead of the curve at t = 1, so the path meets it without
        // rounding.
        m_Samples.push_back(knots[i + 1]);
    }
    m_Distances.assign(1, 0.f);
    for (size_t i = 1; i < m_Samples.size(); ++i)
        m_Distances.push_back(m_Distances.back() + Vector3::Distance(m_Samples[i - 1], m_Samples[i]));
}

Vector3 PathDriver::At(float distance) const {
    // Finds the first sample beyond the distance. With distances 0, 3, 7 and distance 5, i is 2
    // and t is (5 - 3) / 4 = 0.5, halfway along the second piece.
    const auto upper = std::upper_bound(m_Distances.begin(), m_Distances.end(), distance);
    if (upper == m_Distances.end()) return m_Samples.back();
    const size_t i = static_cast<size_t>(upper - m_Distances.begin());
    if (i == 0) return m_Samples.front();
    const float span = m_Distances[i] - m_Distances[i - 1];
    const float t = span > 0.f ? (distance - m_Distances[i - 1]) / span : 1.f;
    return Vector3::Lerp(m_Samples[i - 1], m_Samples[i], t);
}

void PathDriver::Apply(float eased, float) {
    if (m_Samples.empty()) return;
    // Eases that overshoot are held at the ends here, since the polyline has nothing beyond them.
    if (eased >= 1.f) m_Set(m_Samples.back());
    else if (eased <= 0.f) m_Set(m_Samples.front());
    else m_Set(At(eased * m_Distances.back()));
}

}  // namespace Engine
