/*
 * Opens an upgrade panel when interaction with the zone begins and hides the same panel when it
 * ends, both through the UpgradeManager.
 */
#include "idle_arcade/UpgradeZone.h"

#include "engine/base/Log.h"
#include "foundation/TarvoSDK.h"

namespace Tarvo::Tech::IdleArcade {

void UpgradeZone::Start() {
    IZoneItem::Start();
    Manager();
}

// Looks the manager up again on each call until one is found, logging an error each time it is
// missing.
UpgradeManager* UpgradeZone::Manager() {
    if (!m_UpgradeManager) {
        m_UpgradeManager = Engine::RefTo(TarvoSDK::TryGet<UpgradeManager>());
        if (!m_UpgradeManager)
            Engine::Log::Error("UpgradeZone '{}': no UpgradeManager is registered with TarvoSDK",
                               GetGameObject().Name());
    }
    return m_UpgradeManager.Get();
}

void UpgradeZone::BeginZoneInteraction() {
    if (UpgradeManager* manager = Manager()) manager->ShowPopup(m_UpgradePanelType);
}

void UpgradeZone::EndZoneInteraction() {
    if (UpgradeManager* manager = Manager()) manager->HidePopup(m_UpgradePanelType);
}

}  // namespace Tarvo::Tech::IdleArcade
