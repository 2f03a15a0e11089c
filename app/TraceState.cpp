/*
 * Builds a JSON snapshot of the game's progress from whatever managers and scene objects exist at
 * the moment of the call. TraceFinalState gets some managers through the SDK and others from their
 * own Instance(), and MapStates walks the map once for tiles and once for zones. The chair count
 * and the cashier fall back to the database when their live object is gone, while the balance,
 * upgrades, map, onboarding and stylists then read as null.
 */
#include "app/TraceState.h"

#include <string>

#include "engine/core/Runtime.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/MapTileUnlockTrigger.h"
#include "idle_arcade/UpgradeManager.h"
#include "salon/OnboardingManager.h"
#include "salon/SalonCounter.h"
#include "salon/SalonManager.h"
#include "salon/StylistsManager.h"

namespace Salon {

using namespace Tarvo::Tech;
using nlohmann::json;

namespace {

template <typename T>
T* Manager(TarvoSDK* sdk) {
    // A null SDK and a manager it cannot give both end as nullptr, so callers need only one check.
    return sdk ? sdk->TryGetManager<T>() : nullptr;
}

// Gives null without a map but an empty object for a map with no tiles, so a reader can tell the
// two apart. If two items share a key, the later one's state replaces the earlier one's.
json MapStates(IdleArcade::MapManager* map, bool zones) {
    if (!map) return nullptr;
    json out = json::object();
    for (const auto& tileRef : map->MapTiles) {
        IdleArcade::MapTile* tile = tileRef.Get();
        if (!tile) continue;
        if (!zones) out[IdleArcade::MapManager::ItemKey(*tile)] = IdleArcade::kUnlockItemStateNames.ToName(tile->CurrentState());
        if (zones)
            for (const auto& zoneRef : tile->ZoneItems)
                if (IdleArcade::IZoneItem* zone = zoneRef.Get())
                    out[IdleArcade::MapManager::ItemKey(*zone)] = IdleArcade::kUnlockItemStateNames.ToName(zone->CurrentState());
    }
    return out;
}

}  // namespace

json TraceFinalState(Engine::Runtime& runtime) {
    TarvoSDK* sdk = TarvoSDK::ExistingInstance();
    json state = json::object();

    auto* currency = Manager<CurrencyManager>(sdk);
    // Both branches are json because the conditional operator needs one common type. An absent
    // manager gives null, which stays distinct from a balance of 0.
    state["balance"] = currency ? json(currency->GetCurrencyCount(Currency::COINS)) : json(nullptr);

    auto* upgrades = Manager<IdleArcade::UpgradeManager>(sdk);
    // A manager that exists but is not initialised counts as absent, so its levels are not asked
    // for too early.
    if (upgrades && upgrades->IsInitialised()) {
        json levels = json::object();
        for (auto u : IdleArcade::kAllUpgradables)
            levels[std::string(IdleArcade::kUpgradableNames.ToName(u))] = upgrades->GetCurrentLevelForUpgradable(u);
        state["upgrades"] = levels;
    } else {
        state["upgrades"] = nullptr;
    }

    IdleArcade::MapManager* map = IdleArcade::MapManager::Instance();
    state["tiles"] = MapStates(map, false);
    state["zones"] = MapStates(map, true);
    json triggers = json::object();
    // The shown ones: a hidden trigger has nothing left to take (and has not read its save yet).
    for (auto* trigger : runtime.FindObjectsOfType<IdleArcade::MapTileUnlockTrigger>())
        triggers[trigger->DBKey()] = trigger->RemainingCost();
    state["triggers"] = triggers;

    auto* db = Manager<DBManager>(sdk);
    SalonManager* salon = SalonManager::Instance();
    // The live salon wins over the saved count. Null is left for when there is neither a salon nor
    // a database.
    if (salon) state["chairs"] = salon->ChairUnlockedCount();
    else if (db) state["chairs"] = db->GetPayload<int32_t>(SalonManager::KEY_CHAIRS_UNLOCKED_COUNT, 0);
    else state["chairs"] = nullptr;

    if (OnboardingManager* onboarding = OnboardingManager::Instance())
        state["onboarding"] = {{"step", onboarding->CurrentState().InteractionNumber},
                               {"status", onboarding->CurrentState().InteractionStatus}};
    else
        state["onboarding"] = nullptr;

    // Null when there is no salon or its counter is of another type; both cases go on to the saved
    // flag.
    auto* counter = salon ? dynamic_cast<SalonCounter*>(salon->SalonCounter()) : nullptr;
    if (counter) state["cashier"] = counter->HasPermanentCashier();
    else if (db) state["cashier"] = db->GetPayload<bool>(SalonCounter::STRING_CASHIER_KEY, false);
    else state["cashier"] = nullptr;

    if (StylistsManager* stylists = StylistsManager::Instance())
        state["stylists"] = {{"ONE", stylists->StylistONE() != nullptr}, {"TWO", stylists->StylistTWO() != nullptr}};
    else
        state["stylists"] = nullptr;
    return state;
}

}  // namespace Salon
