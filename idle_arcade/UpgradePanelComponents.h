#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech::IdleArcade {

// The three upgrade panel styles and their views.
void RegisterUpgradePanelComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech::IdleArcade
