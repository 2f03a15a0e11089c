#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech::IdleArcade {

// The upgrade model's components, for scene files: UpgradeManager, UpgradesHandler, UpgradeZone.
void RegisterUpgradeComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech::IdleArcade
