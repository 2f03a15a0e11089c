#pragma once

namespace Engine {
class Runtime;
}

namespace Tarvo::Tech {

// The player's current level (1-based), as the game manager saves it in the preferences store;
// 1 without storage or a saved level.
int CurrentLevelNumber(Engine::Runtime& runtime);

}  // namespace Tarvo::Tech
