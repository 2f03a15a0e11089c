#pragma once
#include "engine/core/Component.h"

namespace Tarvo::Tech {

// The scene's customer root; customers need nothing from it.
class CustomerAIManager : public Engine::Component {};

}  // namespace Tarvo::Tech
