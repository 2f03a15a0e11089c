#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// The manager registry and the saved-data store, for scene files.
void RegisterRegistryComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
