#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/HapticsService.h"
#include "foundation/ITarvoManager.h"

namespace Tarvo::Tech {

class SettingsManager;

// Vibration for the salon's feedback: obeys the settings' vibration switch and drops requests
// that come within the cooldown of the last one.
class HapticManager : public Engine::Component, public ITarvoManager {
public:
    static constexpr float kCooldownSeconds = 0.25f;

    // Copied from the settings before the first frame; only the transient haptic reads it.
    bool m_CanPlayHaptik = true;
    Engine::Ref<SettingsManager> m_SettingsManager;
    bool m_IsCooledDown = true;

    // Takes the settings from TarvoSDK.
    void Init() override;
    void Start() override;
    void OnDisable() override;

    // One vibration when the switch is on now, the cooldown has passed and the device has haptics.
    void PlayHaptic(Engine::HapticType type);
    // One transient vibration by the switch copied at start; no cooldown.
    void PlayTansientHaptic(float intensity, float sharpness);

private:
    Engine::HapticsService* Haptics() const;
    Engine::Routine CoolDown();
};

}  // namespace Tarvo::Tech
