/*
 * Keeps a text label in step with the game controller's coin count. OnEnable subscribes to changes
 * if the controller exists, Start catches up on a later one and shows the current count, and
 * without a controller the label gets a placeholder.
 */
#include "salon/CoinsCount.h"

#include <fmt/format.h>

#include "foundation/GameController.h"
#include "localization/LocalizedLabel.h"
#include "screens/CoinCountLabel.h"

namespace Tarvo::Tech {

std::string CoinsCount::CoinText(const int* coins) {
    if (!coins) return "<50>";
    const int c = *coins;
    if (c < 1000) return std::to_string(c);
    // Dividing by a double keeps the fraction: 1260 becomes 1.26 and shows as "1.3K".
    if (c < 1000000) return fmt::format("{:.1f}K", c / 1000.0);
    return fmt::format("{:.1f}M", c / 1000000.0);
}

// Null means that there is no controller, which a number could not express because 0 is a real
// count.
void CoinsCount::Show(const int* coins) {
    if (!m_CoinText) return;
    if (coins) CoinCountLabel::ShowOneDecimal(*m_CoinText, *coins);
    else Vestra::Localization::LocalizedLabel::ShowLiteral(*m_CoinText, CoinText(coins));
}

void CoinsCount::OnEnable() {
    if (!m_CoinText) m_CoinText = Engine::RefTo(GetGameObject().GetComponent<Engine::Text>());
    if (GameController* game = GameController::ExistingInstance())
        m_CoinUpdate = game->OnCoinUpdate.Subscribe([this](int coins) { Show(&coins); });
}

void CoinsCount::OnDisable() { m_CoinUpdate.Unsubscribe(); }

void CoinsCount::Start() {
    GameController* game = GameController::ExistingInstance();
    if (!game) {
        Show(nullptr);
        return;
    }
    // The game manager may have come after this label was enabled.
    if (!m_CoinUpdate.IsConnected())
        m_CoinUpdate = game->OnCoinUpdate.Subscribe([this](int coins) { Show(&coins); });
    const int coins = game->CoinCount();
    Show(&coins);
}

}  // namespace Tarvo::Tech
