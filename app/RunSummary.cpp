/*
 * Works out coins earned and spent from the steps between one reported balance and the next, and
 * joins them with journal counts into one line of key=value pairs.
 */
#include "app/RunSummary.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"

namespace Salon {

using Tarvo::Tech::Currency;
using Tarvo::Tech::CurrencyManager;

// Tries again each frame until the currency manager can be found. The balance at that moment is
// the baseline, so coins already held count as neither earned nor spent.
void RunSummary::OnBeginFrame(Engine::Runtime&) {
    if (m_Currency) return;
    CurrencyManager* found = Tarvo::Tech::TarvoSDK::TryGet<CurrencyManager>();
    if (!found) return;
    CurrencyManager& currency = *found;
    m_Currency = currency;
    m_Balance = currency.GetCurrencyCount(Currency::COINS);
    m_Changed = currency.OnCurrencyCountChanged.Subscribe([this](Currency which, int balance) {
        if (which != Currency::COINS) return;
        // From a baseline of 50, balances of 80 and then 60 give 30 earned and 20 spent.
        if (balance > m_Balance) m_Earned += balance - m_Balance;
        else m_Spent += m_Balance - balance;
        m_Balance = balance;
    });
}

std::string RunSummary::Line(const Engine::Runtime& runtime) const {
    const auto* journal = runtime.GetSystem<Engine::EventJournal>();
    // Without a journal each count reads 0.
    auto count = [journal](const char* event) { return journal ? journal->Count(event) : 0; };
    return fmt::format(
        "coins_earned={} coins_spent={} balance={} customers_served={} chairs_unlocked={} upgrades_bought={} "
        "adverts_requested={} triggers_fired={}",
        m_Earned, m_Spent, m_Balance, count("customer_served"), count("chair_unlocked"), count("upgrade_bought"),
        count("advert_requested"), count("trigger_fired"));
}

}  // namespace Salon
