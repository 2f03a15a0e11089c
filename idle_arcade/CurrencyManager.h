#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/ITarvoManager.h"
#include "idle_arcade/Currency.h"

#include <nlohmann/json.hpp>

namespace Engine {
class Preferences;
}

namespace Tarvo::Tech {

class DBManager;

// The salon's money: one balance per currency, saved in the preferences store at every change.
// The scene's CurrencyMover registers itself here and shows what the events below announce.
//
// What money buys (levels, paid-in prices) lives in the save file, the balance in the preferences
// store, and the two files reach the disk one after the other. So every spend also counts the
// coins ever spent, next to the balance in the preferences and, with the balance it leaves, in the
// save file's ledger; at start the two counts tell which file is behind: coins spent on changes
// the save file never received are refunded, and a save file ahead of the balance gives it.
class CurrencyManager : public Engine::Component, public ITarvoManager {
public:
    static constexpr const char* KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT =
        "KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT_";
    static constexpr const char* KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_SPENT =
        "KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_SPENT_";
    static constexpr const char* KEY_PREFIX_CURRENCY_LEDGER = "KEY_CURRENCY_LEDGER_";
    static constexpr int kDevelopmentCoins = 100;

    // The save file's side of the count: coins ever spent (wrapping) and the balance they left.
    struct Ledger {
        int32_t Spent = 0;
        int32_t Balance = 0;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE(Ledger, Spent, Balance)
    };

    struct CurrencyConfig {
        int32_t Count = 0;
        Engine::Ref<Engine::Text> CurrencyValueText;
    };

    std::map<Currency, int32_t> m_CurrencyToCountDict;
    // The scene's CurrencyMover, which lives in a folder above this one.
    Engine::Ref<Engine::Component> m_CurrencyMover;
    // The screen element coins fly to and from; the registering mover's panel when unset.
    Engine::Ref<Engine::GameObject> m_CoinPanel;
    // Keyboard shortcuts for development (C: +100 coins, X: delete every preference).
    // Off in a player's build; the development runner turns them on.
    bool m_EnableDevelopmentShortcuts = false;

    // Raised after every change of a balance, once it is saved: (currency, new balance).
    Engine::Event<Currency, int> OnCurrencyCountChanged;
    // Raised by MoveToCanvas and MoveFromCanvas for the coin display: (currency, from, to, count).
    Engine::Event<Currency, Engine::GameObject&, Engine::GameObject&, int> OnMoveToCanvas;
    Engine::Event<Currency, Engine::GameObject&, Engine::GameObject&, int> OnMoveFromCanvas;

    // The preferences key of a currency's balance, of its spent count, and its ledger's save key.
    static std::string KeyFor(Currency currency);
    static std::string SpentKeyFor(Currency currency);
    static std::string LedgerKeyFor(Currency currency);

    // Reads every balance (0 when absent) from the preferences store and reconciles it with the
    // save file's ledger (DBManager starts first).
    void Init() override;

    int GetCurrencyCount(Currency currency) const;
    void SetCurrencyCount(Currency currency, int value);
    void IncrementCurrencyCountBy(Currency currency, int value);
    // A spend: no lower bound (spenders check GetCurrencyCount first). The ledger goes into the
    // save file's memory, so the spender's own records must join it before the next commit.
    void ReduceCurrencyCountBy(Currency currency, int value);

    // Coins fly from a scene node to the coin panel, or from the panel to a scene node.
    void MoveToCanvas(Currency currency, Engine::GameObject& fromPosition, int count);
    void MoveFromCanvas(Currency currency, Engine::GameObject& toPosition, int count);

    void RegisterMover(Engine::Component& mover, Engine::GameObject* coinPanel);
    void UnregisterMover(Engine::Component& mover);

    // A development key press; false (and nothing happens) unless the shortcuts are on.
    bool HandleDevelopmentKey(char key);

private:
    Engine::Preferences* Preferences() const;
    // `spent`: the coins of a spend (0 for any other change), counted with the balance.
    void Write(Currency currency, int value, int spent);
    // The balance to start from, given the preferences' and the save file's counts.
    int32_t Reconcile(Currency currency, Engine::Preferences* prefs);

    Engine::Ref<Engine::GameObject> m_MoverPanel;  // the panel the mover brought
    Engine::Ref<DBManager> m_DBManager;
    std::map<Currency, uint32_t> m_Spent;  // coins ever spent, wrapping
};

}  // namespace Tarvo::Tech
