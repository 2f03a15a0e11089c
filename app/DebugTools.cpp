/*
 * Applies the developers' options to a running game: shortcut keys, coins, opened tiles and zones,
 * raised upgrades. OnBeginFrame looks for the managers and the map that an option needs and tries
 * again next frame while they are missing; a flag then marks the option as done. When the map and
 * the upgrades become ready in the same frame, tiles are opened before upgrades are raised.
 */
#include "app/DebugTools.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/IUnlockTrigger.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/MapMaker.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradePurchase.h"

namespace Salon {

using namespace Tarvo::Tech;
using IdleArcade::IUnlockItem;

void DebugTools::OnBeginFrame(Engine::Runtime& runtime) {
    if (CurrencyManager* found = TarvoSDK::TryGet<CurrencyManager>()) {
        CurrencyManager& currency = *found;
        if (m_Options.development && !m_ShortcutsOn) {
            currency.m_EnableDevelopmentShortcuts = true;
            m_ShortcutsOn = true;
        }
        if (m_Options.grantCoins > 0 && !m_CoinsGranted) {
            currency.IncrementCurrencyCountBy(Currency::COINS, m_Options.grantCoins);
            m_CoinsGranted = true;
            Engine::Log::Info("debug: granted {} coins", m_Options.grantCoins);
        }
        // An amount, not a done flag, holds this request: it waits while the currency manager is
        // missing and is zeroed once paid in, or it would be added again next frame.
        if (m_CoinsToGrant > 0) {
            currency.IncrementCurrencyCountBy(Currency::COINS, m_CoinsToGrant);
            m_CoinsToGrant = 0;
        }
    }
    if (m_MapPending && runtime.FindObjectOfType<IdleArcade::MapMaker>()) {
        m_MapPending = false;
        m_TilesOpened += OpenEverything(runtime);
        Engine::Log::Info("debug: opened {} tiles and zones", m_TilesOpened);
    }
    auto* upgrades = TarvoSDK::TryGet<IdleArcade::UpgradeManager>();
    if (m_UpgradesPending && upgrades && upgrades->IsInitialised() &&
        runtime.FindObjectOfType<IdleArcade::MapMaker>()) {
        m_UpgradesPending = false;
        const int raised = RaiseEveryUpgrade();
        m_LevelsRaised += raised;
        Engine::Log::Info("debug: raised {} upgrade levels to the maximum", raised);
    }
}

// Repeats each upgrade until Execute refuses, and returns the successes: one that succeeds four
// times and then fails adds 4.
int DebugTools::RaiseEveryUpgrade() {
    int raised = 0;
    // Level by level, so that every listener hears each step as it would from the panels.
    for (IdleArcade::Upgradable upgradable : IdleArcade::kAllUpgradables)
        while (IdleArcade::UpgradePurchase(upgradable, IdleArcade::UpgradePurchase::Means::FREE).Execute()) ++raised;
    return raised;
}

// Needs a MapMaker in the scene, which OnBeginFrame checks before the call. A maker without a map
// gives 0.
int DebugTools::OpenEverything(Engine::Runtime& runtime) {
    auto* maker = runtime.FindObjectOfType<IdleArcade::MapMaker>();
    IdleArcade::MapManager* map = maker->GetMapManager();
    if (!map) return 0;
    using State = IUnlockItem::State;
    int opened = 0;
    // Opening one tile may make another available, even one this round has already passed. If tile
    // 2 frees tile 0, the next round opens tile 0; the loop ends after a round that changes
    // nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t t = 0; t < map->MapTiles.size(); ++t) {
            IdleArcade::MapTile* tile = map->MapTiles[t].Get();
            if (!tile) continue;
            if (tile->CurrentState() == State::AVAILABLE_FOR_UNLOCK && tile->UnlockTrigger) {
                tile->UnlockTrigger->TriggerUnlock();
                changed = true;
                ++opened;
            }
            // The state is read again after the trigger, so a tile that has just opened gets its
            // zones handled in the same round.
            if (tile->CurrentState() != State::AVAILABLE) continue;
            for (size_t z = 0; z < tile->ZoneItems.size(); ++z) {
                IdleArcade::IZoneItem* zone = tile->ZoneItems[z].Get();
                if (!zone || zone->CurrentState() == State::AVAILABLE) continue;
                if (zone->CurrentState() == State::AVAILABLE_FOR_UNLOCK && zone->UnlockTrigger)
                    zone->UnlockTrigger->TriggerUnlock();
                else if (zone->ZoneManualUnlock)
                    map->ManualUnlock(static_cast<int>(t), static_cast<int>(z));
                // A zone counts only once it really is open: one that stays shut would otherwise
                // set changed in each round and keep the loop going.
                if (zone->CurrentState() == State::AVAILABLE) {
                    changed = true;
                    ++opened;
                }
            }
        }
    }
    return opened;
}

}  // namespace Salon
