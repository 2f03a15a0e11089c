/*
 * Puts the advert layer between injected finger events and the game. The constructor makes two
 * subscriptions: finger events go to OnFinger, which records a press with the control under it and
 * presses that control on release, and the showing of a non-banner advert cancels the fingers in
 * progress. The layout is worked out from the current screen size and the advert state is asked of
 * the display at each query, so neither is stored here. Without an AdvertDisplay system the
 * queries answer false or None and no press is claimed.
 */
#include "app/AdvertControls.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/ui/UISystem.h"
#include "platform/AdvertDisplay.h"

namespace Salon {

using Control = AdvertLayout::Control;
using Kind = Engine::InputSystem::FingerEvent::Kind;

AdvertControls::AdvertControls(Engine::Runtime& runtime) : m_Runtime(runtime) {
    if (auto* input = runtime.GetSystem<Engine::InputSystem>())
        m_Links.push_back(input->OnInjected.Subscribe(
            [this](const Engine::InputSystem::FingerEvent& e, bool& taken) { OnFinger(e, taken); }));
    if (auto* display = runtime.GetSystem<Platform::AdvertDisplay>())
        m_Links.push_back(display->Shown.Subscribe([this](const Platform::AdvertDisplay::Advert& advert) {
            if (advert.kind == Platform::AdvertDisplay::Kind::Banner) return;
            // What the game's fingers were doing ends under the advert, without a click.
            if (auto* input = m_Runtime.GetSystem<Engine::InputSystem>()) input->CancelFingers();
        }));
}

bool AdvertControls::Covers() const {
    const auto* display = m_Runtime.GetSystem<Platform::AdvertDisplay>();
    return display && display->FullScreenAdvert().has_value();
}

bool AdvertControls::CloseShown() const {
    const auto* display = m_Runtime.GetSystem<Platform::AdvertDisplay>();
    return display && display->CloseShown();
}

AdvertLayout AdvertControls::Layout() const { return AdvertLayout::For(Engine::UISystem::ScreenSizeOf(m_Runtime)); }

Control AdvertControls::ControlAt(Engine::Vector2 point) const {
    const auto* display = m_Runtime.GetSystem<Platform::AdvertDisplay>();
    if (!display) return Control::None;
    return Layout().At(point, display->FullScreenAdvert().has_value(), display->BannerShown());
}

bool AdvertControls::Takes(Engine::Vector2 point) const { return Covers() || ControlAt(point) != Control::None; }

Control AdvertControls::Held() const { return m_Touches.empty() ? Control::None : m_Touches.front().control; }

void AdvertControls::OnFinger(const Engine::InputSystem::FingerEvent& e, bool& taken) {
    if (taken) return;
    auto touch = std::find_if(m_Touches.begin(), m_Touches.end(), [&](const Touch& t) { return t.finger == e.id; });
    if (touch == m_Touches.end()) {
        if (e.kind == Kind::Down && Takes(e.position)) {
            // Recorded even when the control is None: a press beside the card of a full-screen
            // advert must keep its later moves and its release from the game too.
            m_Touches.push_back({e.id, ControlAt(e.position)});
            taken = true;
            return;
        }
        // A finger the game holds is not taken over midway; under a full-screen advert it was
        // cancelled already, and what it does next reaches nothing.
        taken = Covers();
        return;
    }
    taken = true;
    if (e.kind != Kind::Up) return;
    // Copied out first, because erase invalidates `touch`.
    const Control down = touch->control;
    m_Touches.erase(touch);
    // The control is looked up again against what shows at release. Down on Close and up on the
    // card gives Close against Click, so nothing is pressed.
    if (down != Control::None && ControlAt(e.position) == down) Press(down);
}

void AdvertControls::Press(Control control) {
    auto* display = m_Runtime.GetSystem<Platform::AdvertDisplay>();
    if (!display) return;
    using Shown = Platform::AdvertDisplay::Kind;
    bool accepted = false;
    switch (control) {
        case Control::None: return;
        case Control::Close: accepted = display->PressClose(); break;
        case Control::Click:
            accepted = display->FullScreenAdvert() && display->PressClick(display->FullScreenAdvert()->kind);
            break;
        case Control::Banner: accepted = display->PressClick(Shown::Banner); break;
    }
    // Counts presses the display refused as well; the journal entry's `accepted` tells them apart.
    ++m_Presses;
    Engine::EventJournal::Note("advert_press", [&] {
        return nlohmann::json{{"control", AdvertLayout::ToString(control)}, {"accepted", accepted}};
    });
}

}  // namespace Salon
