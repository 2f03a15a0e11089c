#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// Every component type of the engine and the game, so that any shipped scene can be read.
void RegisterGameComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
