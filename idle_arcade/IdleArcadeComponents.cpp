#include "idle_arcade/IdleArcadeComponents.h"

#include "idle_arcade/MapComponents.h"

namespace Tarvo::Tech::IdleArcade {

// One line per area, each area registering its own types.
void RegisterIdleArcadeComponents(Engine::ComponentRegistry& registry) {
    RegisterMapComponents(registry);
}

}  // namespace Tarvo::Tech::IdleArcade
