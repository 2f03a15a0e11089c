/*
 * Looks the level up in the preferences store.
 */
#include "screens/LevelNumber.h"

#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"

namespace Tarvo::Tech {

namespace {
// Stored data is found by this exact text; changing it makes existing saves read as level 1.
constexpr const char* kCurrentLevelKey = "KEY_CURRENT_LEVEL_NULBER";
}

int CurrentLevelNumber(Engine::Runtime& runtime) {
    auto* storage = runtime.GetSystem<Engine::StorageService>();
    return storage ? storage->GetPreferences().GetInt(kCurrentLevelKey, 1) : 1;
}

}  // namespace Tarvo::Tech
