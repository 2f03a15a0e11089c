#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/DBManager.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/IUnlockTrigger.h"

namespace Tarvo::Tech::IdleArcade {

// The floor trigger that takes coins, one a frame, while the player stands on it, and unlocks
// its items once the price is paid. The remaining price is saved and survives restarts.
class MapTileUnlockTrigger : public IUnlockTrigger {
public:
    static constexpr const char* KEY_PREFIX = "MapTileUnlockTrigger_Key_";

    struct Payload {
        int32_t RemainingCost = 0;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Payload, RemainingCost)
    };

    Engine::Ref<CurrencyManager> m_CurrencyManager;
    Engine::Ref<DBManager> m_DBManager;
    Payload m_CurrentPayload;
    std::string m_ItemIdStr;
    bool m_ReduceCoins = false;
    float m_Interval = 0;
    float m_ReductionTime = 0;
    // Zero or below: one coin a frame while two or more remain; the last coin waits 1 / |speed| s.
    float m_ReductionSpeed = -1;

    void Start() override { Prepare(); }
    void Update() override;
    void StartUnlock() override;
    void EndUnlock() override;

    // "MapTileUnlockTrigger_Key_" + ItemId + "_" + the ids of the items, each followed by "_".
    std::string DBKey() const { return KEY_PREFIX + std::to_string(ItemId) + "_" + m_ItemIdStr; }
    int32_t RemainingCost() const { return m_CurrentPayload.RemainingCost; }

protected:
    void OnUnlockTriggered() override;

private:
    // Reads the saved price; runs once, at the first of Start, StartUnlock or EndUnlock.
    void Prepare();
    void TakeOneCoin();
    void ShowRemainingCost();
    void Commit();
    void NotePaid();

    bool m_Prepared = false;
    int32_t m_PaidThisVisit = 0;
};

}  // namespace Tarvo::Tech::IdleArcade
