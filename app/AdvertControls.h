#pragma once
#include <vector>

#include "app/AdvertLayout.h"
#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/ui/InputSystem.h"

namespace Engine {
class Runtime;
}

namespace Salon {

// The advert layer's controls as fingers reach them. Every injected finger event passes here
// before the game (InputSystem::OnInjected), so the window's mouse and touches, the taps its keys
// and gamepad buttons play, the autopilot's finger and a replay all press the platform's advert
// display the same way. While a full-screen advert shows it takes every finger and the game's
// held ones end; the banner strip takes the presses that land on it. A press counts when the
// finger goes up on the control it went down on.
class AdvertControls : public Engine::System {
public:
    explicit AdvertControls(Engine::Runtime& runtime);

    // A full-screen advert covers the game: no input reaches it.
    bool Covers() const;
    // Whether the advert layer would take a press at `point`.
    bool Takes(Engine::Vector2 point) const;
    bool CloseShown() const;
    AdvertLayout Layout() const;
    // The control a finger is held on, drawn pressed.
    AdvertLayout::Control Held() const;
    int Presses() const { return m_Presses; }

private:
    struct Touch {
        int finger;
        AdvertLayout::Control control;
    };

    void OnFinger(const Engine::InputSystem::FingerEvent& event, bool& taken);
    AdvertLayout::Control ControlAt(Engine::Vector2 point) const;
    void Press(AdvertLayout::Control control);

    Engine::Runtime& m_Runtime;
    std::vector<Engine::Subscription> m_Links;
    std::vector<Touch> m_Touches;
    int m_Presses = 0;
};

}  // namespace Salon
