#pragma once

namespace Engine {

class ComponentRegistry;

// Registers NavMeshAgent, NavFloor and NavObstacle for scene files.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace Engine
