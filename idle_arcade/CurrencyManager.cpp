/*
 * Keeps the balances in memory and, when there is a storage service, writes them to the
 * preferences with a running count of coins spent. Init must run before the other calls: it loads
 * both numbers and lets Reconcile compare the count with the save file's ledger. Setting, adding
 * and spending then all go through Write, which updates memory, the preferences, the ledger for a
 * spend, and last the listeners. The coin flights only raise events and leave the balance alone.
 */
#include "idle_arcade/CurrencyManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"

#include <optional>

namespace Tarvo::Tech {

// COINS gives KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT_COINS. Changing the enum's name string
// would leave saved balances behind under the old key.
std::string CurrencyManager::KeyFor(Currency currency) {
    return std::string(KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT) + std::string(kCurrencyNames.ToName(currency));
}

std::string CurrencyManager::SpentKeyFor(Currency currency) {
    return std::string(KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_SPENT) + std::string(kCurrencyNames.ToName(currency));
}

std::string CurrencyManager::LedgerKeyFor(Currency currency) {
    return std::string(KEY_PREFIX_CURRENCY_LEDGER) + std::string(kCurrencyNames.ToName(currency));
}

Engine::Preferences* CurrencyManager::Preferences() const {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    return storage ? &storage->GetPreferences() : nullptr;
}

void CurrencyManager::Init() {
    Engine::Preferences* prefs = Preferences();
    if (!prefs) Engine::Log::Error("CurrencyManager: the runtime has no storage service; balances are not saved");
    m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    m_CurrencyToCountDict.clear();
    m_Spent.clear();
    for (Currency c : kAllCurrencies) m_CurrencyToCountDict[c] = prefs ? Reconcile(c, prefs) : 0;
}

// Spent 150 in the preferences against 100 in the ledger gives ahead = 50, so a balance of 20
// becomes 70 and the count drops to 100. Spent 100 against a ledger of 130 with balance 40 gives
// -30, and 40 replaces the balance.
int32_t CurrencyManager::Reconcile(Currency currency, Engine::Preferences* prefs) {
    int32_t balance = prefs->GetInt(KeyFor(currency), 0);
    const bool counted = prefs->HasKey(SpentKeyFor(currency));
    auto spent = static_cast<uint32_t>(prefs->GetInt(SpentKeyFor(currency), 0));
    DBManager* db = m_DBManager.Get();
    std::optional<Ledger> saved;
    // An unreadable ledger reads as agreeing with the preferences.
    if (db && db->HasKey(LedgerKeyFor(currency)))
        saved = db->GetPayload(LedgerKeyFor(currency), Ledger{static_cast<int32_t>(spent), balance});
    // Without a count (an earlier version, or wiped preferences) the balance stands as it is.
    if (saved && !counted) spent = static_cast<uint32_t>(saved->Spent);
    // Subtracted unsigned and read as signed, so the comparison survives the counter's wrap: 2
    // against 4294967295 gives 3, not a huge negative number.
    const int32_t ahead = saved ? static_cast<int32_t>(spent - static_cast<uint32_t>(saved->Spent)) : 0;
    if (ahead > 0) {
        Engine::Log::Warning("CurrencyManager: {} {} were spent on changes the save file does not hold; refunded",
                             ahead, kCurrencyNames.ToName(currency));
        balance += ahead;
    } else if (ahead < 0) {
        Engine::Log::Warning(
            "CurrencyManager: the save file holds {} {} of spending the balance missed; its balance {} is used",
            -ahead, kCurrencyNames.ToName(currency), saved->Balance);
        balance = saved->Balance;
    }
    // The ledger's count wins in both directions; keeping the higher one after a refund would
    // refund the same coins again at the next start.
    if (saved) spent = static_cast<uint32_t>(saved->Spent);
    m_Spent[currency] = spent;
    // Both files get their count at the first start (and after either was wiped), on disk before
    // anything is spent, so that a missing count never has to be guessed at.
    const bool baseline = !counted || (db && !saved);
    if (!baseline && ahead == 0) return balance;
    prefs->SetInt(KeyFor(currency), balance);
    prefs->SetInt(SpentKeyFor(currency), static_cast<int32_t>(spent));
    if (db && !saved) {
        db->SetPayload(LedgerKeyFor(currency), Ledger{static_cast<int32_t>(spent), balance});
        db->CommitDB();
    }
    if (baseline && db)
        prefs->Flush();
    else
        prefs->Save();
    return balance;
}

int CurrencyManager::GetCurrencyCount(Currency currency) const {
    auto it = m_CurrencyToCountDict.find(currency);
    return it == m_CurrencyToCountDict.end() ? 0 : it->second;
}

// A balance of 30 with 70 spent, reduced by 20, stores 10 and 90 in the preferences and {90, 10}
// in the ledger.
void CurrencyManager::Write(Currency currency, int value, int spent) {
    m_CurrencyToCountDict[currency] = value;
    uint32_t& total = m_Spent[currency];
    total += static_cast<uint32_t>(spent);
    if (Engine::Preferences* prefs = Preferences()) {
        // One snapshot carries the balance and the count, so they are never apart on disk.
        prefs->SetInt(KeyFor(currency), value);
        prefs->SetInt(SpentKeyFor(currency), static_cast<int32_t>(total));
        prefs->Save();
    }
    // Earnings leave the ledger alone: they change no count, and the preferences hold their
    // balance.
    if (spent != 0 && m_DBManager)
        m_DBManager->SetPayload(LedgerKeyFor(currency), Ledger{static_cast<int32_t>(total), value});
    // Last, so a listener that calls GetCurrencyCount gets the new balance.
    OnCurrencyCountChanged.Invoke(currency, value);
}

// Not counted as a spend, even when it lowers the balance, so Reconcile sees no difference in the
// counts.
void CurrencyManager::SetCurrencyCount(Currency currency, int value) { Write(currency, value, 0); }

void CurrencyManager::IncrementCurrencyCountBy(Currency currency, int value) {
    Write(currency, GetCurrencyCount(currency) + value, 0);
}

void CurrencyManager::ReduceCurrencyCountBy(Currency currency, int value) {
    Write(currency, GetCurrencyCount(currency) - value, value);
}

void CurrencyManager::MoveToCanvas(Currency currency, Engine::GameObject& fromPosition, int count) {
    // The panel set in m_CoinPanel wins over the mover's; with neither, no event is raised.
    Engine::GameObject* panel = m_CoinPanel ? m_CoinPanel.Get() : m_MoverPanel.Get();
    if (panel) OnMoveToCanvas.Invoke(currency, fromPosition, *panel, count);
}

void CurrencyManager::MoveFromCanvas(Currency currency, Engine::GameObject& toPosition, int count) {
    Engine::GameObject* panel = m_CoinPanel ? m_CoinPanel.Get() : m_MoverPanel.Get();
    if (panel) OnMoveFromCanvas.Invoke(currency, *panel, toPosition, count);
}

void CurrencyManager::RegisterMover(Engine::Component& mover, Engine::GameObject* coinPanel) {
    m_CurrencyMover = mover;
    m_MoverPanel = Engine::RefTo(coinPanel);
}

void CurrencyManager::UnregisterMover(Engine::Component& mover) {
    // A mover that was already replaced must not clear its successor's registration.
    if (m_CurrencyMover.Get() != &mover) return;
    m_CurrencyMover = nullptr;
    m_MoverPanel = nullptr;
}

bool CurrencyManager::HandleDevelopmentKey(char key) {
    if (!m_EnableDevelopmentShortcuts) return false;
    switch (key) {
        case 'c':
        case 'C': IncrementCurrencyCountBy(Currency::COINS, kDevelopmentCoins); return true;
        case 'x':
        case 'X':
            if (Engine::Preferences* prefs = Preferences()) {
                prefs->DeleteAll();
                prefs->Save();
            }
            return true;
        default: return false;
    }
}

}  // namespace Tarvo::Tech
