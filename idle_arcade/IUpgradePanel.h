#pragma once
#include "engine/core/Component.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech::IdleArcade {

class UpgradeManager;

// A pop-up that sells upgrades; UpgradeManager initialises it once and opens and closes it.
class IUpgradePanel : public Engine::Component {
public:
    virtual void Init(UpgradeManager& upgradeManager) = 0;
    virtual void OnUpgrade(Upgradable /*upgradable*/) {}
    virtual void ShowPopup() = 0;
    virtual void HidePopup() = 0;
};

}  // namespace Tarvo::Tech::IdleArcade
