/*
 * Small float helpers for angle conversion, clamping, interpolation and stepping.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Mathf {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = Pi / 180.f;
inline constexpr float Rad2Deg = 180.f / Pi;

constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Lands exactly on the target instead of overshooting: from 0 to 10 in steps of 3 gives 3, 6, 9,
// 10.
inline float MoveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Equal ends give 0, which avoids a division by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

}  // namespace Engine::Mathf
