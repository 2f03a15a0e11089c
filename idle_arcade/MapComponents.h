#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Tarvo::Tech::IdleArcade {

// Map tiles, zone items, unlock triggers, price labels, the map manager and builder, the player.
void RegisterMapComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech::IdleArcade
