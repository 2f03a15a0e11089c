#include "idle_arcade/SettingsManager.h"

#include "engine/base/Log.h"
#include "foundation/TarvoSDK.h"

namespace Tarvo::Tech {

void SettingsManager::Init() {
    m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (!m_DBManager) Engine::Log::Error("SettingsManager: no DBManager is registered with TarvoSDK; settings are not saved");
    m_Payload = m_DBManager ? m_DBManager->GetPayload(GAME_SETTING_PAYLOAD_KEY, DefaultPayload()) : DefaultPayload();
}

void SettingsManager::SetCanPlayHaptik(bool value) {
    m_Payload.PlayHaptic = value;
    Store();
}

void SettingsManager::SetCanPlaySound(bool value) {
    m_Payload.PlaySound = value;
    Store();
}

void SettingsManager::Store() {
    if (!m_DBManager) return;
    m_DBManager->SetPayload(GAME_SETTING_PAYLOAD_KEY, m_Payload);
    // A switch the player flipped must outlive a crash or a kill, not only a clean focus loss.
    m_DBManager->CommitDB();
}

void SettingsManager::ShowPopup() {
    if (m_Popup) m_Popup->SetActive(true);
}

void SettingsManager::HidePopup() {
    if (m_Popup) m_Popup->SetActive(false);
}

}  // namespace Tarvo::Tech
