#include "salon/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace Tarvo::Tech {

void RegisterPlayerComponents(Engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tarvo::Tech
