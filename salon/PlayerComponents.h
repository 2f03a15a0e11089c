#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech {

// The player, its movement and stack, stack counters, the dustbin and the onboarding steps.
void RegisterPlayerComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
