/*
 * Acts as the viewer once per frame: OnBeginFrame looks at the banner, then steps a small state
 * machine for the full-screen advert. It goes from NoAdvert to Watching, where a click may be made
 * and the closing time is set, and on to Closing, where the close is tried each frame until it is
 * accepted or the advert is gone. Adverts are told apart by the time they were shown, so a
 * replacement with a new time starts again at Watching.
 */
#include "platform/AdvertViewer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "platform/AdvertDisplay.h"
#include "platform/ApplicationPause.h"

namespace Platform {

namespace {

void NoteAction(const char* action, const AdvertDisplay::Advert& advert) {
    Engine::EventJournal::Note("advert_viewer", [&] {
        return nlohmann::json{{"action", action},
                              {"kind", AdvertDisplay::ToString(advert.kind)},
                              {"unit", advert.unitId},
                              {"placement", advert.placement}};
    });
}

}  // namespace

const char* ViewerSettings::ToString(Mode mode) {
    switch (mode) {
        case Mode::Watch: return "watch";
        case Mode::CloseEarly: return "closeEarly";
        case Mode::Click: return "click";
    }
    return "watch";
}

std::optional<ViewerSettings::Mode> ViewerSettings::ModeNamed(std::string_view name) {
    // Compares against ToString, so the names read here match the names written there. The match
    // is exact, including upper and lower case.
    for (Mode mode : {Mode::Watch, Mode::CloseEarly, Mode::Click})
        if (name == ToString(mode)) return mode;
    return std::nullopt;
}

void AdvertViewer::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    // Back on, it looks at what shows then as a new arrival.
    m_State = State::NoAdvert;
    m_AdvertShownAt = m_BannerShownAt = -1;
}

bool AdvertViewer::Clicks() {
    if (m_Settings.mode == ViewerSettings::Mode::Click || m_Settings.clickRate >= 1) return true;
    // No draw at a rate of 0, so a run that never clicks leaves the generator as it was.
    return m_Settings.clickRate > 0 && m_Runtime.GetRandom().Chance(static_cast<float>(m_Settings.clickRate));
}

void AdvertViewer::ChangeState(State state, AdvertDisplay& display) {
    m_State = state;
    switch (state) {
        case State::NoAdvert: m_AdvertShownAt = -1; break;
        case State::Watching: {
            const AdvertDisplay::Advert& advert = *display.FullScreenAdvert();
            m_AdvertShownAt = advert.shownAt;
            m_Refused = false;
            if (Clicks()) {
                NoteAction("click", advert);
                display.PressClick(advert.kind);
            }
            // For an advert shown at 10 with a closableAfter of 5 and a delay of 1, Watch and
            // Click close at 16, while CloseEarly first tries at 11 and is refused until 15.
            const bool early = m_Settings.mode == ViewerSettings::Mode::CloseEarly;
            m_CloseAt = advert.shownAt + m_Settings.closeDelaySeconds + (early ? 0 : advert.closableAfter);
            break;
        }
        case State::Closing: break;
    }
}

void AdvertViewer::OnBeginFrame(Engine::Runtime& runtime) {
    AdvertDisplay* display = runtime.GetSystem<AdvertDisplay>();
    if (!m_Enabled || !display || ApplicationPause::Of(runtime).Held(ApplicationPause::Reason::Background)) return;
    // Comes before the full-screen test, which returns early when no such advert shows and would
    // leave the banner unseen.
    LookAtBanner(*display);
    const auto& advert = display->FullScreenAdvert();
    if (!advert) {
        if (m_State != State::NoAdvert) ChangeState(State::NoAdvert, *display);
        return;
    }
    // A new advert (the first, or one shown in place of another) is watched from its start.
    if (m_State == State::NoAdvert || advert->shownAt != m_AdvertShownAt) ChangeState(State::Watching, *display);
    const double now = runtime.GetClock().UnscaledTime();
    switch (m_State) {
        case State::NoAdvert: break;
        case State::Watching: UpdateWatching(*display, now); break;
        case State::Closing: UpdateClosing(*display); break;
    }
}

void AdvertViewer::UpdateWatching(AdvertDisplay& display, double now) {
    if (now < m_CloseAt) return;
    ChangeState(State::Closing, display);
    // Tried in the same frame, so an advert that is already closable does not wait for the next
    // one.
    UpdateClosing(display);
}

void AdvertViewer::UpdateClosing(AdvertDisplay& display) {
    if (!display.FullScreenAdvert()) {  // a click may have ended it
        ChangeState(State::NoAdvert, display);
        return;
    }
    // A copy, because an accepted close empties the slot before the note is written.
    const AdvertDisplay::Advert advert = *display.FullScreenAdvert();
    if (display.PressClose()) {
        NoteAction("close", advert);
        // A listener may have shown another advert during the press. The state then stays Closing,
        // and the next OnBeginFrame moves it to Watching when the shown time differs.
        if (!display.FullScreenAdvert()) ChangeState(State::NoAdvert, display);
        return;
    }
    // Refused until the control shows; tried again each frame, noted once.
    if (!m_Refused) NoteAction("close_refused", advert);
    m_Refused = true;
}

void AdvertViewer::LookAtBanner(AdvertDisplay& display) {
    const auto& banner = display.BannerAdvert();
    if (!banner) {
        m_BannerShownAt = -1;
        return;
    }
    // Gives each banner one chance of a click. Without this test Clicks would run every frame,
    // drawing from the generator each time at a rate between 0 and 1.
    if (banner->shownAt == m_BannerShownAt) return;
    m_BannerShownAt = banner->shownAt;
    if (!Clicks()) return;
    NoteAction("click", *banner);
    display.PressClick(AdvertDisplay::Kind::Banner);
}

}  // namespace Platform
