#include "idle_arcade/IUnlockTrigger.h"

#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"
#include "idle_arcade/IUnlockItem.h"
#include "idle_arcade/MapManager.h"

namespace Tarvo::Tech::IdleArcade {

void IUnlockTrigger::TriggerUnlock() {
    // Set first: hiding the trigger below makes the player leave it, and a fired trigger saves nothing.
    m_HasTrigerredUnlock = true;
    const auto items = ItemsToUnlock;  // an item's listeners may change the list
    for (const auto& item : items)
        if (item) item->HandleUnlock();
    if (MapManager* map = MapManager::Instance()) map->RebuildNavigationSurface();
    else if (auto* nav = GetRuntime().GetSystem<Engine::NavigationSystem>()) nav->RequestRebuild();
    OnUnlockTriggered();
}

}  // namespace Tarvo::Tech::IdleArcade
