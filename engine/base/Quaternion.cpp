/*
 * Builds, combines, interpolates and reads back rotations held as quaternions, with angles in
 * degrees at the interface and radians inside. Rotating a vector and reading Euler angles assume
 * unit length, which AngleAxis and LookRotation aim to deliver and Normalized restores.
 */
#include "engine/base/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// The rightmost factor acts first, so a vector is turned about Z, then X, then Y. EulerAngles
// depends on this order.
Quaternion Quaternion::Euler(Vector3 d) {
    return AngleAxis(d.y, Vector3::Up()) * AngleAxis(d.x, Vector3::Right()) * AngleAxis(d.z, Vector3::Forward());
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives the same result as q * v * conjugate(q) for a unit quaternion, with two cross products
// instead of two full products.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // When up is parallel to forward their cross product vanishes, so a fixed right axis is used.
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Here s is four times w. The other branches use the largest diagonal entry instead, which
    // keeps s away from zero: a half turn about Y has trace -1, but m11 = 1 gives s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float d = Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) almost zero, so a normalised linear blend replaces the
    // division below.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain. A dot product of 0.7071 gives 45 degrees, doubled to 90.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): yaw (Y), pitch (X), roll (Z).
    float sinp = 2.f * (w * x - y * z);
    // Rounding can push sinp slightly past 1, where asin would return NaN.
    float pitch = std::fabs(sinp) >= 1 ? std::copysign(std::numbers::pi_v<float> / 2, sinp) : std::asin(sinp);
    float yaw = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
    float roll = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
    // Negative angles move up by a full turn, so -30 is returned as 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.f : deg; };
    return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

}  // namespace Engine
