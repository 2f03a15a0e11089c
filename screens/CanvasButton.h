#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Tarvo::Tech {

// Hands a canvas button's clicks to the scene's canvas manager.
class CanvasButton : public Engine::Component {
public:
    enum class Action {
        Start = 0,  // the start screen's play control
        Next = 1,   // the game-over screens' continue control
    };

    Action m_Action = Action::Start;
    Engine::Ref<Engine::Button> m_Button;  // the button on this object when unset

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Click();

private:
    Engine::Subscription m_OnClick;
};

}  // namespace Tarvo::Tech
