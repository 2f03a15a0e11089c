/*
 * Prepares one canvas for a showing and switches its object on or off. Painting changes only the
 * two game-over types, and each optional part needs both its flag and its reference set before it
 * is touched.
 */
#include "screens/CanvasEntity.h"

#include "engine/core/GameObject.h"
#include "localization/LocalizedLabel.h"
#include "screens/CoinCountLabel.h"

namespace Tarvo::Tech {

using Vestra::Localization::LocalizedLabel;

void CanvasEntity::Paint(const std::string& customMessage, int cointCount) {
    switch (m_CanvasType) {
        case CanvasType::GameOverFailScreen:
            if (m_ShowCustomMessage && m_CustomText) {
                // Only a message with content goes through the translations as a key; an empty one
                // takes the literal path.
                if (customMessage.empty()) LocalizedLabel::ShowLiteral(*m_CustomText, "");
                else LocalizedLabel::Show(*m_CustomText, customMessage);
            }
            break;
        case CanvasType::GameOverSuccessScreen:
            if (m_ShowAppreciation && m_Appreciation) m_Appreciation->GetGameObject().SetActive(true);
            if (m_ShowCoinEffect) {
                // The count is written out in full, 1500 as "1500", not shortened to thousands.
                if (m_CoinValueText) CoinCountLabel::ShowNumber(*m_CoinValueText, std::to_string(cointCount));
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
