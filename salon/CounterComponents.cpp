#include "salon/CounterComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace Tarvo::Tech {

void RegisterCounterComponents(Engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tarvo::Tech
