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

namespace Engine {
class Preferences;
}

namespace Tarvo::Tech {

// The salon's money: one balance per currency, saved in the preferences store at every change.
// The scene's CurrencyMover registers itself here and shows what the events below announce.
class CurrencyManager : public Engine::Component, public ITarvoManager {
public:
    static constexpr const char* KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT =
        "KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT_";
    static constexpr int kDevelopmentCoins = 100;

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

    // The preferences key of a currency's balance.
    static std::string KeyFor(Currency currency);

    // Reads every balance (0 when absent) from the preferences store.
    void Init() override;

    int GetCurrencyCount(Currency currency) const;
    void SetCurrencyCount(Currency currency, int value);
    void IncrementCurrencyCountBy(Currency currency, int value);
    // No lower bound: spenders check GetCurrencyCount first.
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
    void Write(Currency currency, int value);

    Engine::Ref<Engine::GameObject> m_MoverPanel;  // the panel the mover brought
};

}  // namespace Tarvo::Tech
