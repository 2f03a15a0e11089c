/*
 * Maps a tween's progress t to an eased value with one formula per curve, and also lists and names
 * the curves. Evaluate settles the two ends first and then picks the formula; the power curves
 * share In, Out and InOut, and the bounce curves share OutBounce. ToString uses the enum's number
 * as an index into kNames, so the enum and kNames must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/base/Mathf.h"

namespace Engine {

namespace {

constexpr float kBack = 1.70158f;
// InOutBack draws each half at half height, which would cut kBack's overshoot from about 0.1 to
// 0.05; the larger factor brings it back to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.f * Mathf::Pi / 3.f;
constexpr float kElasticInOut = 2.f * Mathf::Pi / 4.5f;

float Pow(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}
float In(float t, int power) { return Pow(t, power); }
float Out(float t, int power) { return 1.f - Pow(1.f - t, power); }
float InOut(float t, int power) {
    return t < 0.5f ? static_cast<float>(1 << (power - 1)) * Pow(t, power) : 1.f - Pow(-2.f * t + 2.f, power) / 2.f;
}

// Four arcs of the same parabola, with n equal to d squared. The first climbs to 1 at t = 1/d; the
// others, centred on 1.5/d, 2.25/d and 2.625/d, dip to 0.75, 0.9375 and 0.984375 and return to 1,
// so the pieces join without a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr std::array kAll = {
    Ease::Linear,
    Ease::InSine, Ease::OutSine, Ease::InOutSine,
    Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
    Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
    Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
    Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
    Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    Ease::InBack, Ease::OutBack, Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

constexpr std::array kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// Compares only the counts; names in the wrong order would still compile.
static_assert(kAll.size() == kNames.size());

}  // namespace

// NaN fails t > 0 and gives 0. After the two end checks t lies strictly between 0 and 1, which
// keeps the arguments of the square roots from going negative. The back and elastic curves can
// return values outside 0 to 1.
float Evaluate(Ease ease, float t) {
    // The curves' formulas are only approximately 0 and 1 at their ends; tweens need exact ends.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float pi = Mathf::Pi;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * pi / 2.f);
        case Ease::OutSine: return std::sin(t * pi / 2.f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.f) / 2.f;
        case Ease::InQuad: return In(t, 2);
        case Ease::OutQuad: return Out(t, 2);
        case Ease::InOutQuad: return InOut(t, 2);
        case Ease::InCubic: return In(t, 3);
        case Ease::OutCubic: return Out(t, 3);
        case Ease::InOutCubic: return InOut(t, 3);
        case Ease::InQuart: return In(t, 4);
        case Ease::OutQuart: return Out(t, 4);
        case Ease::InOutQuart: return InOut(t, 4);
        case Ease::InQuint: return In(t, 5);
        case Ease::OutQuint: return Out(t, 5);
        case Ease::InOutQuint: return InOut(t, 5);
        case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which makes this InBack turned around: 1 - InBack(1 - t).
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBackInOut;
            if (t < 0.5f) return (4.f * t * t * ((c + 1.f) * 2.f * t - c)) / 2.f;
            const float u = 2.f * t - 2.f;
            return (u * u * ((c + 1.f) * u + c) + 2.f) / 2.f;
        }
        case Ease::InElastic: return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
        case Ease::OutElastic: return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
        case Ease::InOutElastic: {
            // At t = 0.5 the sine's argument is -pi / 2 and wave is -1, so both branches give 0.5
            // and the halves join.
            const float wave = std::sin((20.f * t - 11.125f) * kElasticInOut);
            return t < 0.5f ? -std::pow(2.f, 20.f * t - 10.f) * wave / 2.f
                            : std::pow(2.f, -20.f * t + 10.f) * wave / 2.f + 1.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Both halves meet at 0.5 because OutBounce(0) is 0.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by an Ease value that no case names, which then behaves like Linear.
    return t;
}

const char* ToString(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// The span refers to a constant with static storage, so callers may keep it.
std::span<const Ease> AllEases() { return kAll; }

}  // namespace Engine
