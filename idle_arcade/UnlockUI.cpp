/*
 * Shows a price as a number beside the coin icon; a cost of zero or less shows the free mark and
 * hides the icon.
 */
#include "idle_arcade/UnlockUI.h"

#include <string>

#include "localization/LocalizedLabel.h"
#include "screens/CoinCountLabel.h"

namespace Tarvo::Tech::IdleArcade {

void UnlockUI::SetCost(int32_t coins) {
    const bool free = coins <= 0;
    if (Engine::Text* text = CoinTMP.Get()) {
        if (free) Vestra::Localization::LocalizedLabel::Show(*text, kFreeKey);
        else CoinCountLabel::ShowNumber(*text, std::to_string(coins));
    }
    if (Engine::GameObject* icon = CoinIcon.Get()) icon->SetActive(!free);
}

}  // namespace Tarvo::Tech::IdleArcade
