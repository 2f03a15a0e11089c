#pragma once
#include "engine/core/Ref.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/UpgradeManager.h"

namespace Tarvo::Tech::IdleArcade {

// The spot in front of an upgrade station: standing in it opens that station's upgrade panel.
class UpgradeZone : public IZoneItem {
public:
    UpgradeManager::PanelType m_UpgradePanelType = UpgradeManager::PanelType::STYLISTS;
    Engine::Ref<UpgradeManager> m_UpgradeManager;  // taken from TarvoSDK when the zone starts

    void Start() override;
    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;

private:
    UpgradeManager* Manager();
};

}  // namespace Tarvo::Tech::IdleArcade
