#pragma once
#include "engine/base/Vector2.h"
#include "engine/ui/UIRect.h"

namespace Salon {

// Where the advert layer's parts are on a screen of a given size, in the engine's screen pixels
// (origin bottom-left, y up): the window draws them there, and the same rects decide what a finger
// presses, whether a person's or the autopilot's, so both find the close control in one place.
class AdvertLayout {
public:
    enum class Control { None, Close, Click, Banner };

    static AdvertLayout For(Engine::Vector2 screen);

    Engine::Vector2 Screen() const { return m_Screen; }
    // The full-screen advert's card (its click area), the "Install" button on it, the close
    // control in the top-right corner (the countdown ring until it shows), and the banner strip
    // along the bottom edge.
    const Engine::UIRect& Card() const { return m_Card; }
    const Engine::UIRect& Install() const { return m_Install; }
    const Engine::UIRect& Close() const { return m_Close; }
    const Engine::UIRect& Banner() const { return m_Banner; }

    // What a press at `point` lands on, given what shows: over a full-screen advert its close
    // control or its card (elsewhere nothing, but still not the game); else the banner strip.
    Control At(Engine::Vector2 point, bool fullScreen, bool banner) const;

    static const char* ToString(Control control);

private:
    Engine::Vector2 m_Screen;
    Engine::UIRect m_Card, m_Install, m_Close, m_Banner;
};

}  // namespace Salon
