#include "idle_arcade/MapTileUnlockTrigger.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/IUnlockItem.h"
#include "idle_arcade/UnlockUI.h"

namespace Tarvo::Tech::IdleArcade {

void MapTileUnlockTrigger::Prepare() {
    if (m_Prepared) return;
    m_Prepared = true;
    m_ItemIdStr.clear();
    for (const auto& item : ItemsToUnlock)
        if (item) m_ItemIdStr += std::to_string(item->ItemId) + "_";
    m_CurrencyManager = Engine::RefTo(TarvoSDK::TryGet<CurrencyManager>());
    m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (!m_CurrencyManager)
        Engine::Log::Warning(
            "MapTileUnlockTrigger '{}': no CurrencyManager is registered with TarvoSDK; it takes no coins",
            GetGameObject().Name());
    const Payload initial{BaseUnlockCost};
    m_CurrentPayload = m_DBManager ? m_DBManager->GetPayload(DBKey(), initial) : initial;
    ShowRemainingCost();
}

void MapTileUnlockTrigger::StartUnlock() {
    Prepare();
    if (m_HasTrigerredUnlock) return;
    // Nothing left to pay (a free item, or a price paid before a restart): open it now.
    if (m_CurrentPayload.RemainingCost <= 0) {
        TriggerUnlock();
        return;
    }
    m_ReduceCoins = true;
    m_Interval = static_cast<float>(1 / m_CurrentPayload.RemainingCost);
}

void MapTileUnlockTrigger::Update() {
    if (!m_ReduceCoins) return;
    m_ReductionTime -= GetRuntime().GetClock().DeltaTime() * m_ReductionSpeed;
    if (m_ReductionTime < m_Interval) return;
    m_ReductionTime = 0;
    // Running out of coins ends the payment but keeps its progress: with a price of 3 and 2 coins,
    // 1 remains, and StartUnlock must be called again to go on.
    if (!m_CurrencyManager || m_CurrencyManager->GetCurrencyCount(Currency::COINS) <= 0) {
        m_ReduceCoins = false;
        Commit();
    } else {
        TakeOneCoin();
    }
    // Tested in the same frame as the last coin. The flag is cleared before the unlock so that
    // later frames take nothing more.
    if (m_CurrentPayload.RemainingCost <= 0) {
        m_ReduceCoins = false;
        TriggerUnlock();
    }
}

void MapTileUnlockTrigger::TakeOneCoin() {
    // The coin's spend and the lower price join the save file's memory together; whichever commit
    // comes next (leaving, the unlock, a purchase, quitting) carries both, and a stop before it
    // refunds the coin at the next start.
    DBManager::CommitHold together(m_DBManager.Get());
    --m_CurrentPayload.RemainingCost;
    ++m_PaidThisVisit;
    m_CurrencyManager->ReduceCurrencyCountBy(Currency::COINS, 1);
    ShowRemainingCost();
    if (m_DBManager) m_DBManager->SetPayload(DBKey(), m_CurrentPayload);
}

void MapTileUnlockTrigger::EndUnlock() {
    // Loads the payload if StartUnlock never ran; otherwise the SetPayload below would store one
    // that was never read.
    Prepare();
    m_ReduceCoins = false;
    if (m_HasTrigerredUnlock) return;
    NotePaid();
    if (m_DBManager) m_DBManager->SetPayload(DBKey(), m_CurrentPayload);
    Commit();
}

void MapTileUnlockTrigger::OnUnlockTriggered() {
    NotePaid();
    Engine::EventJournal::Note("trigger_fired", [&] { return nlohmann::json{{"trigger", m_ItemIdStr}}; });
    Commit();
}

void MapTileUnlockTrigger::NotePaid() {
    // One line per stay on the trigger rather than one per coin keeps traces short.
    if (m_PaidThisVisit == 0) return;
    Engine::EventJournal::Note("trigger_paid", [&] {
        return nlohmann::json{
            {"trigger", m_ItemIdStr}, {"amount", m_PaidThisVisit}, {"remaining", m_CurrentPayload.RemainingCost}};
    });
    m_PaidThisVisit = 0;
}

void MapTileUnlockTrigger::ShowRemainingCost() {
    if (UnlockUI) UnlockUI->SetCost(m_CurrentPayload.RemainingCost);
}

void MapTileUnlockTrigger::Commit() {
    if (m_DBManager) m_DBManager->CommitDB();
}

}  // namespace Tarvo::Tech::IdleArcade
