/*
 * Shows currency balances and sends pooled coins flying to and from the canvas. Start maps each
 * currency to its entry in m_Configs, fills the pools and subscribes to the currency manager. A
 * count event updates the text; a move event starts a coroutine that takes free coins one by one
 * and hands them to their CurrencyItem, which does the flying. OnDestroy takes back the
 * subscriptions and the registration.
 */
#include "salon/CurrencyMover.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/Constants.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "salon/CurrencyItem.h"
#include "salon/ObjectPool.h"
#include "screens/CoinCountLabel.h"

namespace Tarvo::Tech {

void CurrencyMover::Start() {
    m_CurrencyManager = Engine::RefTo(TarvoSDK::TryGet<CurrencyManager>());
    if (!m_CurrencyManager) Engine::Log::Error("CurrencyMover: no CurrencyManager is registered with TarvoSDK; balances are not shown");

    // The map holds indexes into m_Configs, so the entries must keep their order after Start.
    m_CurrencyToConfigDict.clear();
    for (size_t i = 0; i < m_Configs.size(); ++i) {
        Config& config = m_Configs[i];
        // emplace leaves an existing key alone, so the first entry for a currency wins; a second
        // one is skipped before it gets a pool.
        if (!m_CurrencyToConfigDict.emplace(config.Currency, i).second) {
            Engine::Log::Error("CurrencyMover: m_Configs has a second entry for {}; the first one is used",
                               kCurrencyNames.ToName(config.Currency));
            continue;
        }
        ObjectPool::Fill(GetRuntime(), config.CurrencyPrefab, m_PoolParent.Get(), ObjectPool::kCoinPoolSize,
                         config.PoolList);
        // A prefab need not carry a CurrencyItem. A coin without one would be activated by a
        // flight but never move or switch itself off.
        for (auto& coin : config.PoolList)
            if (coin && !coin->GetComponent<CurrencyItem>()) coin->AddComponent<CurrencyItem>();
        // The plain number at first; the short form from the first change on.
        if (config.CurrencyCountText && m_CurrencyManager)
            CoinCountLabel::ShowNumber(*config.CurrencyCountText,
                                       std::to_string(m_CurrencyManager->GetCurrencyCount(config.Currency)));
    }
    if (!m_CurrencyManager) return;
    // Comes after the loop because an event may ask for a coin as soon as the handlers below are
    // connected, and the map and pools must be ready by then.
    m_CurrencyManager->RegisterMover(*this, m_CoinPanel.Get());
    m_OnCount = m_CurrencyManager->OnCurrencyCountChanged.Subscribe(
        [this](Currency currency, int count) { UpdateCurrencyText(currency, count); });
    m_OnToCanvas = m_CurrencyManager->OnMoveToCanvas.Subscribe(
        [this](Currency currency, Engine::GameObject& from, Engine::GameObject& to, int count) {
            MoveObjectToCanvas(currency, from, to, count);
        });
    m_OnFromCanvas = m_CurrencyManager->OnMoveFromCanvas.Subscribe(
        [this](Currency currency, Engine::GameObject& from, Engine::GameObject& to, int count) {
            MoveObjectFromCanvas(currency, from, to, count);
        });
}

// The handlers capture this component, so they must not stay connected after it is gone. The
// manager is checked because it may have been destroyed first.
void CurrencyMover::OnDestroy() {
    m_OnCount.Unsubscribe();
    m_OnToCanvas.Unsubscribe();
    m_OnFromCanvas.Unsubscribe();
    if (m_CurrencyManager) m_CurrencyManager->UnregisterMover(*this);
}

// Null for a currency without an entry, which callers have to handle.
CurrencyMover::Config* CurrencyMover::ConfigFor(Currency currency) {
    auto it = m_CurrencyToConfigDict.find(currency);
    return it == m_CurrencyToConfigDict.end() ? nullptr : &m_Configs[it->second];
}

void CurrencyMover::UpdateCurrencyText(Currency currency, int count) {
    Config* config = ConfigFor(currency);
    if (!config) {
        Engine::Log::Error("CurrencyMover: no config for {}; its balance is not shown", kCurrencyNames.ToName(currency));
        return;
    }
    if (config->CurrencyCountText)
        CoinCountLabel::Show(*config->CurrencyCountText, static_cast<float>(count));
}

Engine::GameObject* CurrencyMover::GetFreeObject(Currency currency) {
    auto it = m_CurrencyToConfigDict.find(currency);
    if (it == m_CurrencyToConfigDict.end()) return nullptr;
    m_CurrentCurrencyConfig = static_cast<int>(it->second);
    return ObjectPool::TakeFree(m_Configs[it->second].PoolList);
}

void CurrencyMover::MoveObjectToCanvas(Currency currency, Engine::GameObject& startingTarget,
                                       Engine::GameObject& endTarget, int count) {
    StartRoutine(FlyToCanvas(currency, startingTarget, endTarget, count));
}

void CurrencyMover::MoveObjectFromCanvas(Currency currency, Engine::GameObject& startingTarget,
                                         Engine::GameObject& endTarget, int count) {
    StartRoutine(FlyFromCanvas(currency, startingTarget, endTarget, count));
}

// Ref parameters live in the coroutine's own frame, so they can be tested after each wait; a plain
// reference would dangle if its object were destroyed meanwhile.
Engine::Routine CurrencyMover::FlyToCanvas(Currency currency, Engine::Ref<Engine::GameObject> start,
                                           Engine::Ref<Engine::GameObject> end, int count) {
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* coin = GetFreeObject(currency);
        // Tested again for every coin, as either end may disappear during a wait. The remaining
        // coins are then dropped, while those already launched carry on by themselves.
        if (!coin || !start || !end) co_return;
        coin->GetTransform().SetPosition(start->GetTransform().Position());
        if (auto* item = coin->GetComponent<CurrencyItem>()) item->SetupCurrencyToCanvas(*start, *end);
        // Activated only once it is placed, so the coin does not show up for a moment where its
        // last flight ended.
        coin->SetActive(true);
        // The wait follows coins 0, 3, 6 and so on, so the first coin leaves alone and the rest in
        // threes: seven coins go as 1, 3 and 3.
        if (i % 3 == 0) co_await Engine::WaitForSeconds{waitTime};
    }
    co_await Engine::NextFrame{};
}

Engine::Routine CurrencyMover::FlyFromCanvas(Currency currency, Engine::Ref<Engine::GameObject> start,
                                             Engine::Ref<Engine::GameObject> end, int count) {
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* coin = GetFreeObject(currency);
        if (!coin || !start || !end) co_return;
        // No position is set beforehand, unlike in FlyToCanvas, because this setup call itself
        // moves the coin to the world point under the screen element.
        if (auto* item = coin->GetComponent<CurrencyItem>()) item->SetupCurrencyFromCanvas(*start, *end);
        coin->SetActive(true);
        if (i % 3 == 0) co_await Engine::WaitForSeconds{waitTime};
    }
    co_await Engine::NextFrame{};
}

}  // namespace Tarvo::Tech
