#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "screens/Appreciation.h"
#include "screens/CanvasType.h"

namespace Tarvo::Tech {

// One full-screen canvas: shown and hidden by the canvas manager, painted when it is shown.
class CanvasEntity : public Engine::Component {
public:
    CanvasType m_CanvasType = CanvasType::StartScreen;
    bool m_ShowAppreciation = true;
    Engine::Ref<Appreciation> m_Appreciation;
    bool m_ShowCoinEffect = true;
    Engine::Ref<Engine::GameObject> m_CoinEffect;
    Engine::Ref<Engine::Text> m_CoinValueText;
    bool m_ShowCustomMessage = true;
    Engine::Ref<Engine::Text> m_CustomText;

    CanvasType GetCanvasType() const { return m_CanvasType; }

    // Fills the canvas's texts for this showing (the game-over screens only).
    void Paint(const std::string& customMessage, int cointCount);
    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace Tarvo::Tech
