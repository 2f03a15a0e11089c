#include "idle_arcade/UnlockUI.h"

#include <string>

namespace Tarvo::Tech::IdleArcade {

void UnlockUI::SetCost(int32_t coins) {
    const bool free = coins <= 0;
    if (Engine::Text* text = CoinTMP.Get()) text->m_Text = free ? kFreeText : std::to_string(coins);
    if (Engine::GameObject* icon = CoinIcon.Get()) icon->SetActive(!free);
}

const std::string& UnlockUI::Text() const {
    static const std::string kEmpty;
    return CoinTMP ? CoinTMP->m_Text : kEmpty;
}

}  // namespace Tarvo::Tech::IdleArcade
