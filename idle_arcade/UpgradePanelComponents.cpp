#include "idle_arcade/UpgradePanelComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace Tarvo::Tech::IdleArcade {

void RegisterUpgradePanelComponents(Engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tarvo::Tech::IdleArcade
