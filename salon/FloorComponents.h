#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// Customers, chairs and the salon manager, for scene files and templates.
void RegisterFloorComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
