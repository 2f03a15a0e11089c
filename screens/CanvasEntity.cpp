/*
 * Fills in a canvas's texts and effects according to its type, and switches its object on and off.
 */
#include "screens/CanvasEntity.h"

#include "engine/core/GameObject.h"

namespace Tarvo::Tech {

// The message is used only by the fail screen and the count only by the success screen. Unset
// references are skipped one by one, so the coin effect still plays without a value text.
void CanvasEntity::Paint(const std::string& customMessage, int cointCount) {
    switch (m_CanvasType) {
        case CanvasType::GameOverFailScreen:
            if (m_ShowCustomMessage && m_CustomText) m_CustomText->m_Text = customMessage;
            break;
        case CanvasType::GameOverSuccessScreen:
            // Only activates the object; Appreciation picks the word in its own OnEnable.
            if (m_ShowAppreciation && m_Appreciation) m_Appreciation->GetGameObject().SetActive(true);
            if (m_ShowCoinEffect) {
                if (m_CoinValueText) m_CoinValueText->m_Text = std::to_string(cointCount);
                if (m_CoinEffect) m_CoinEffect->SetActive(true);
            }
            break;
        case CanvasType::StartScreen:
        case CanvasType::GameScene:
            break;
    }
}

void CanvasEntity::Show() { GetGameObject().SetActive(true); }

void CanvasEntity::Hide() { GetGameObject().SetActive(false); }

bool CanvasEntity::IsShown() const { return GetGameObject().ActiveSelf(); }

}  // namespace Tarvo::Tech
