#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Engine {
class Runtime;
}
namespace Tarvo::Tech {
class CurrencyManager;
}

namespace Salon {

// What a run achieved, for the headless runner's summary line: coins from the currency
// manager's change events, the rest from the event journal's counts.
class RunSummary : public Engine::System {
public:
    void OnBeginFrame(Engine::Runtime& runtime) override;

    int CoinsEarned() const { return m_Earned; }
    int CoinsSpent() const { return m_Spent; }
    int Balance() const { return m_Balance; }

    // "coins_earned=.. coins_spent=.. balance=.. customers_served=.. chairs_unlocked=..
    // upgrades_bought=.. adverts_requested=.. triggers_fired=.."
    std::string Line(const Engine::Runtime& runtime) const;

private:
    Engine::Ref<Tarvo::Tech::CurrencyManager> m_Currency;
    Engine::Subscription m_Changed;
    int m_Balance = 0;
    int m_Earned = 0;
    int m_Spent = 0;
};

}  // namespace Salon
