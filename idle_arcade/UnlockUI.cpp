/*
 * Writes a coin amount into the price label and reads the label's text back.
 */
#include "idle_arcade/UnlockUI.h"

#include <string>

namespace Tarvo::Tech::IdleArcade {

void UnlockUI::SetCost(int32_t coins) {
    if (Engine::Text* text = CoinTMP.Get()) text->m_Text = std::to_string(coins);
}

const std::string& UnlockUI::Text() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kEmpty;
    return CoinTMP ? CoinTMP->m_Text : kEmpty;
}

}  // namespace Tarvo::Tech::IdleArcade
