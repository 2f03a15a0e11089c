#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// Every salon component type, for scene files and templates.
void RegisterSalonComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
