#pragma once
#include "engine/core/ComponentRegistry.h"

namespace Tarvo::Tech {

// Registers the monetisation folder's component types with the scene loader.
void RegisterMonetisationComponents(Engine::ComponentRegistry& registry);

}  // namespace Tarvo::Tech
