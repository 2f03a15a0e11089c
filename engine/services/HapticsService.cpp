/*
 * Turns named feedback styles or raw strengths into haptic pulses stamped with frame and time.
 * Play looks up a style's feel and PlayTransient takes its numbers from the caller; both end in
 * Emit, the one place that checks the switches and records the pulse.
 */
#include "engine/services/HapticsService.h"

#include "engine/base/Mathf.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
struct Feel {
    float intensity, sharpness;
};
// Close to what phones give for the named feedback styles.
Feel FeelOf(HapticType type) {
    // The return after the switch covers a value outside the enumerators.
    switch (type) {
        case HapticType::LightImpact: return {0.35f, 0.6f};
        case HapticType::MediumImpact: return {0.6f, 0.55f};
        case HapticType::HeavyImpact: return {1.f, 0.45f};
        case HapticType::Selection: return {0.25f, 0.9f};
        case HapticType::Success: return {0.6f, 0.7f};
        case HapticType::Warning: return {0.8f, 0.4f};
        case HapticType::Failure: return {1.f, 0.3f};
        case HapticType::Transient: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}
}  // namespace

// Returns string literals, so the caller owns nothing and the pointer stays valid.
const char* ToString(HapticType type) {
    switch (type) {
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::Transient: return "Transient";
    }
    return "unknown";
}

HapticsService::HapticsService(Runtime& runtime, size_t historyCapacity)
    : m_Runtime(runtime), m_Played(historyCapacity), m_Pending(historyCapacity) {}

bool HapticsService::Emit(HapticType type, float intensity, float sharpness) {
    if (!m_Supported || !m_Enabled) return false;
    const Clock& clock = m_Runtime.GetClock();
    // Out-of-range strengths are clamped rather than refused: an intensity of 1.4 is recorded as
    // 1.
    HapticPulse pulse{type, Mathf::Clamp01(intensity), Mathf::Clamp01(sharpness), clock.FrameCount(), clock.Time()};
    // Two copies are kept because TakePendingPulses empties its history, while m_Played must still
    // show what was played. Each drops its oldest pulse when full.
    m_Played.Push(pulse);
    m_Pending.Push(pulse);
    return true;
}

bool HapticsService::Play(HapticType type) {
    const Feel feel = FeelOf(type);
    return Emit(type, feel.intensity, feel.sharpness);
}

bool HapticsService::PlayTransient(float intensity, float sharpness) {
    return Emit(HapticType::Transient, intensity, sharpness);
}

}  // namespace Engine
