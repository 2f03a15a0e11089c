#include "idle_arcade/CurrencyManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"

namespace Tarvo::Tech {

std::string CurrencyManager::KeyFor(Currency currency) {
    return std::string(KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT) + std::string(kCurrencyNames.ToName(currency));
}

Engine::Preferences* CurrencyManager::Preferences() const {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    return storage ? &storage->GetPreferences() : nullptr;
}

void CurrencyManager::Init() {
    Engine::Preferences* prefs = Preferences();
    if (!prefs) Engine::Log::Error("CurrencyManager: the runtime has no storage service; balances are not saved");
    m_CurrencyToCountDict.clear();
    for (Currency c : kAllCurrencies) m_CurrencyToCountDict[c] = prefs ? prefs->GetInt(KeyFor(c), 0) : 0;
}

int CurrencyManager::GetCurrencyCount(Currency currency) const {
    auto it = m_CurrencyToCountDict.find(currency);
    return it == m_CurrencyToCountDict.end() ? 0 : it->second;
}

void CurrencyManager::Write(Currency currency, int value) {
    m_CurrencyToCountDict[currency] = value;
    if (Engine::Preferences* prefs = Preferences()) {
        prefs->SetInt(KeyFor(currency), value);
        prefs->Save();
    }
    OnCurrencyCountChanged.Invoke(currency, value);
}

void CurrencyManager::SetCurrencyCount(Currency currency, int value) { Write(currency, value); }

void CurrencyManager::IncrementCurrencyCountBy(Currency currency, int value) {
    Write(currency, GetCurrencyCount(currency) + value);
}

void CurrencyManager::ReduceCurrencyCountBy(Currency currency, int value) {
    Write(currency, GetCurrencyCount(currency) - value);
}

void CurrencyManager::MoveToCanvas(Currency currency, Engine::GameObject& fromPosition, int count) {
    Engine::GameObject* panel = m_CoinPanel ? m_CoinPanel.Get() : m_MoverPanel.Get();
    if (panel) OnMoveToCanvas.Invoke(currency, fromPosition, *panel, count);
}

void CurrencyManager::MoveFromCanvas(Currency currency, Engine::GameObject& toPosition, int count) {
    Engine::GameObject* panel = m_CoinPanel ? m_CoinPanel.Get() : m_MoverPanel.Get();
    if (panel) OnMoveFromCanvas.Invoke(currency, *panel, toPosition, count);
}

void CurrencyManager::RegisterMover(Engine::Component& mover, Engine::GameObject* coinPanel) {
    m_CurrencyMover = &mover;
    m_MoverPanel = coinPanel;
}

void CurrencyManager::UnregisterMover(Engine::Component& mover) {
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
