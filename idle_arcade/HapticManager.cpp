/*
 * Plays haptics through the engine's service, held back by the settings' switch and, for typed
 * haptics, by a cooldown flag. Init finds the settings, Start copies the switch, PlayHaptic clears
 * the flag and the CoolDown routine sets it again.
 */
#include "idle_arcade/HapticManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/SettingsManager.h"

namespace Tarvo::Tech {

void HapticManager::Init() {
    m_SettingsManager = Engine::RefTo(TarvoSDK::TryGet<SettingsManager>());
    if (!m_SettingsManager) Engine::Log::Error("HapticManager: no SettingsManager is registered with TarvoSDK; no haptic plays");
}

void HapticManager::Start() {
    if (m_SettingsManager) m_CanPlayHaptik = m_SettingsManager->CanPlayHaptik();
}

void HapticManager::OnDisable() {
    // The cooldown routine stops with the component; a stuck flag would silence it for good.
    m_IsCooledDown = true;
}

// Null covers both a runtime with no haptics service and a device that does not support haptics.
Engine::HapticsService* HapticManager::Haptics() const {
    auto* haptics = GetRuntime().GetSystem<Engine::HapticsService>();
    return haptics && haptics->SupportsHaptics() ? haptics : nullptr;
}

void HapticManager::PlayHaptic(Engine::HapticType type) {
    if (!m_SettingsManager || !m_SettingsManager->CanPlayHaptik() || !m_IsCooledDown) return;
    Engine::HapticsService* haptics = Haptics();
    if (!haptics) return;
    haptics->Play(type);
    m_IsCooledDown = false;
    // The routine needs an active component; without one nothing would set the flag again, so it
    // is set back at once.
    if (IsActiveAndEnabled()) StartRoutine(CoolDown());
    else m_IsCooledDown = true;
}

void HapticManager::PlayTansientHaptic(float intensity, float sharpness) {
    if (!m_CanPlayHaptik) return;
    if (Engine::HapticsService* haptics = Haptics()) haptics->PlayTransient(intensity, sharpness);
}

Engine::Routine HapticManager::CoolDown() {
    co_await Engine::WaitForSeconds{kCooldownSeconds};
    m_IsCooledDown = true;
}

}  // namespace Tarvo::Tech
