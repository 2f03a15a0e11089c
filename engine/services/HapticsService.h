#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/System.h"
#include "engine/services/History.h"

namespace Engine {

class Runtime;

enum class HapticType { LightImpact, MediumImpact, HeavyImpact, Selection, Success, Warning, Failure, Transient };

const char* ToString(HapticType type);

struct HapticPulse {
    HapticType type = HapticType::Transient;
    float intensity = 0;  // 0..1
    float sharpness = 0;  // 0..1
    int64_t frame = 0;
    double time = 0;  // game time
};

// Device vibration. On the desktop the front-end takes the pending pulses and shows each as a
// subtle pulse at the screen edge. Nothing is played or recorded while disabled or unsupported.
class HapticsService : public System {
public:
    explicit HapticsService(Runtime& runtime, size_t historyCapacity = 256);

    // Whether the pulse was played.
    bool Play(HapticType type);
    bool PlayTransient(float intensity, float sharpness);

    bool SupportsHaptics() const { return m_Supported; }
    void SetSupportsHaptics(bool supported) { m_Supported = supported; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    const History<HapticPulse>& Played() const { return m_Played; }
    std::vector<HapticPulse> TakePendingPulses() { return m_Pending.Take(); }

private:
    bool Emit(HapticType type, float intensity, float sharpness);

    Runtime& m_Runtime;
    bool m_Supported = true;
    bool m_Enabled = true;
    History<HapticPulse> m_Played;
    History<HapticPulse> m_Pending;
};

}  // namespace Engine
