/*
 * Decides whether a point of an image's unit square lies in its filled part. Linear fills compare
 * one coordinate with the amount; radial fills turn the origin into a centre, start angle and
 * span, then measure how far along that sweep the point's angle lies. IsFilledAt passes the
 * image's own fields in, and an unfilled image needs only the bounds check.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/base/Mathf.h"

namespace Engine {

namespace {
struct Sweep {
    Vector2 centre;
    float startDegrees;  // counter-clockwise from +x
    float spanDegrees;
};

// `low` is the counter-clockwise-first edge angle of the wedge the shape covers.
Sweep Wedge(Vector2 centre, float low, float span, bool clockwise) {
    // A clockwise sweep starts at the wedge's far edge and runs back to low: for low 0 and span
    // 180 it starts at 180, the left, while counter-clockwise starts at 0.
    return {centre, clockwise ? low + span : low, span};
}

Sweep SweepFor(FillMethod method, int origin, bool clockwise) {
    // The mask keeps the index inside the four-entry tables, so origin 5 reads entry 1.
    const int o = origin & 3;
    switch (method) {
        case FillMethod::Radial90: {
            static constexpr Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float lows[] = {0, 270, 180, 90};
            return Wedge(corners[o], lows[o], 90, clockwise);
        }
        case FillMethod::Radial180: {
            static constexpr Vector2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float lows[] = {0, 270, 180, 90};
            return Wedge(edges[o], lows[o], 180, clockwise);
        }
        default: {
            static constexpr float starts[] = {270, 0, 90, 180};
            return {{0.5f, 0.5f}, starts[o], 360};
        }
    }
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.f);
    return d < 0 ? d + 360.f : d;
}
}  // namespace

bool FillContains(FillMethod method, int origin, bool clockwise, float amount, Vector2 p) {
    if (p.x < 0 || p.y < 0 || p.x > 1 || p.y > 1) return false;
    if (amount <= 0) return false;
    if (amount >= 1) return true;
    switch (method) {
        case FillMethod::Horizontal: return origin == 1 ? p.x >= 1 - amount : p.x <= amount;
        case FillMethod::Vertical: return origin == 1 ? p.y >= 1 - amount : p.y <= amount;
        default: break;
    }
    const Sweep sweep = SweepFor(method, origin, clockwise);
    const Vector2 d = p - sweep.centre;
    // The centre has no angle, and every sweep touches it.
    if (d.SqrMagnitude() < 1e-12f) return true;
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    float along = clockwise ? Wrap360(sweep.startDegrees - angle) : Wrap360(angle - sweep.startDegrees);
    if (along > 359.999f) along = 0;  // on the start edge, rounded to just behind it
    // Radial360 from the bottom, clockwise, amount 0.25: the point (0.25, 0.25) is at -135
    // degrees, so 270 + 135 wraps to 45, which is within 90 and filled.
    return along <= amount * sweep.spanDegrees;
}

bool Image::IsFilledAt(Vector2 normalized) const {
    if (m_Type != ImageType::Filled)
        return normalized.x >= 0 && normalized.y >= 0 && normalized.x <= 1 && normalized.y <= 1;
    return FillContains(m_FillMethod, m_FillOrigin, m_FillClockwise, m_FillAmount, normalized);
}

}  // namespace Engine
