#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// The counter, the cashier and the stylists, for scene files and templates.
void RegisterCounterComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
