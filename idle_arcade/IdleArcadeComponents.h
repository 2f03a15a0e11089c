#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech::IdleArcade {

// Every idle-arcade component type, for scene files and templates.
void RegisterIdleArcadeComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech::IdleArcade
