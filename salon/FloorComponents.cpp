#include "salon/FloorComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace Tarvo::Tech {

void RegisterFloorComponents(Engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tarvo::Tech
