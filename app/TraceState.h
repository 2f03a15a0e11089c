#pragma once
#include <nlohmann/json.hpp>

namespace Engine {
class Runtime;
}

namespace Salon {

// The state a trace ends with: balance, upgrade levels by member name, tile and zone states by
// their map keys, the remaining price of every trigger, the chair count, the onboarding step,
// and who is hired. Parts of the game that are not in the scene read as null.
nlohmann::json TraceFinalState(Engine::Runtime& runtime);

}  // namespace Salon
