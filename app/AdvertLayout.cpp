/*
 * Computes the advert rects from the screen size alone in For, and tests points against them in
 * At, so drawing and pressing share one geometry.
 */
#include "app/AdvertLayout.h"

#include <algorithm>

namespace Salon {

AdvertLayout AdvertLayout::For(Engine::Vector2 screen) {
    AdvertLayout layout;
    layout.m_Screen = screen;
    const float w = std::max(1.f, screen.x), h = std::max(1.f, screen.y), small = std::min(w, h);
    // A portrait card in either orientation, clear of the close control's corner.
    const float cardW = std::min(w * 0.86f, small * 0.9f), cardH = std::min(h * 0.72f, cardW * 1.35f);
    layout.m_Card = {(w - cardW) / 2, (h - cardH) / 2 - h * 0.02f, cardW, cardH};
    const float buttonH = std::max(44.f, cardH * 0.12f);
    layout.m_Install = {layout.m_Card.x + cardW * 0.2f, layout.m_Card.y + cardH * 0.07f, cardW * 0.6f, buttonH};
    const float close = std::max(40.f, small * 0.075f);
    // Leaves 0.4 of the control's side free at the top and right edges: on a 1080x1920 screen the
    // side is 81 and the gap 32.4.
    layout.m_Close = {w - close * 1.4f, h - close * 1.4f, close, close};
    const float strip = std::clamp(h * 0.075f, 40.f, 90.f);
    layout.m_Banner = {0, 0, w, strip};
    return layout;
}

AdvertLayout::Control AdvertLayout::At(Engine::Vector2 point, bool fullScreen, bool banner) const {
    if (fullScreen) {
        // Tested before the card, so the close control wins wherever the two overlap. The banner
        // is not tested at all under a full-screen advert.
        if (m_Close.Contains(point)) return Control::Close;
        return m_Card.Contains(point) ? Control::Click : Control::None;
    }
    return banner && m_Banner.Contains(point) ? Control::Banner : Control::None;
}

const char* AdvertLayout::ToString(Control control) {
    switch (control) {
        case Control::None: return "none";
        case Control::Close: return "close";
        case Control::Click: return "click";
        case Control::Banner: return "banner";
    }
    return "none";
}

}  // namespace Salon
