#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "idle_arcade/Currency.h"

namespace Tarvo::Tech {

class CurrencyManager;

// The scene's coin effects: a fixed pool of flying coins per currency and the balance labels.
// Registers itself with the persistent CurrencyManager at start, follows its balance and flight
// events, and leaves it when destroyed.
class CurrencyMover : public Engine::Component {
public:
    struct Config {
        Tarvo::Tech::Currency Currency = Tarvo::Tech::Currency::COINS;
        Engine::Template CurrencyPrefab;
        std::vector<Engine::Ref<Engine::GameObject>> PoolList;
        Engine::Ref<Engine::GameObject> UIPanelImage;
        Engine::Ref<Engine::Text> CurrencyCountText;
    };

    std::vector<Config> m_Configs;
    Engine::Ref<Engine::GameObject> m_PoolParent;
    // The coin panel handed to the manager, which lives outside this scene.
    Engine::Ref<Engine::GameObject> m_CoinPanel;
    float waitTime = 0.01f;

    Engine::Ref<CurrencyManager> m_CurrencyManager;

    void Start() override;
    void OnDestroy() override;

    // The label shows the short form of the count; a currency without a config is an error.
    void UpdateCurrencyText(Currency currency, int count);
    void MoveObjectToCanvas(Currency currency, Engine::GameObject& startingTarget, Engine::GameObject& endTarget,
                            int count);
    void MoveObjectFromCanvas(Currency currency, Engine::GameObject& startingTarget, Engine::GameObject& endTarget,
                              int count);

    // The first coin of the currency's pool not in flight; none when all are.
    Engine::GameObject* GetFreeObject(Currency currency);
    Config* ConfigFor(Currency currency);

private:
    Engine::Routine FlyToCanvas(Currency currency, Engine::Ref<Engine::GameObject> start,
                                Engine::Ref<Engine::GameObject> end, int count);
    Engine::Routine FlyFromCanvas(Currency currency, Engine::Ref<Engine::GameObject> start,
                                  Engine::Ref<Engine::GameObject> end, int count);

    std::map<Currency, size_t> m_CurrencyToConfigDict;  // index into m_Configs
    Engine::Subscription m_OnCount;
    Engine::Subscription m_OnToCanvas;
    Engine::Subscription m_OnFromCanvas;
    int m_CurrentCurrencyConfig = -1;  // index of the config the last pool lookup used
};

}  // namespace Tarvo::Tech
