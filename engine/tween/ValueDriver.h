#pragma once
#include <cmath>
#include <functional>
#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// How a value type blends and offsets; specialised for every type a tween can animate.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
};
template <>
struct TweenValue<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
};
template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
};
template <>
struct TweenValue<Color> {
    static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};
template <>
struct TweenValue<Quaternion> {
    // Unclamped, so overshooting eases turn past the end and back.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        float d = Quaternion::Dot(a, b);
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        float wa = 1.f - t, wb = t;
        if (d < 0.9995f) {
            const float angle = std::acos(d), s = std::sin(angle);
            wa = std::sin((1.f - t) * angle) / s;
            wb = std::sin(t * angle) / s;
        }
        return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
            .Normalized();
    }
    // A relative rotation turns further from the current one, in its own frame.
    static Quaternion Add(Quaternion a, Quaternion b) { return a * b; }
};

// Drives one value through a getter and a setter, from its value at the start to an end value.
template <typename T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : m_Get(std::move(getter)), m_Set(std::move(setter)), m_Given(endValue), m_Start(endValue), m_End(endValue) {}

    void Begin(bool relative, bool from) override {
        const T current = m_Get();
        const T given = relative ? TweenValue<T>::Add(current, m_Given) : m_Given;
        m_Start = from ? given : current;
        m_End = from ? current : given;
    }
    void Apply(float eased, float) override {
        // The ends are set exactly: a blend at t = 1 can miss the end value by a rounding step.
        if (eased == 1.f) m_Set(m_End);
        else if (eased == 0.f) m_Set(m_Start);
        else m_Set(TweenValue<T>::Lerp(m_Start, m_End, eased));
    }

private:
    std::function<T()> m_Get;
    std::function<void(T)> m_Set;
    T m_Given, m_Start, m_End;
};

}  // namespace Engine
