/*
 * Holds at most one full-screen advert and one banner, and raises events as they appear, are
 * pressed and go. Show and Hide fill and empty the two slots, with the application's pause
 * following the full-screen one, while the press methods act only on an advert that is showing.
 */
#include "platform/AdvertDisplay.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "platform/ApplicationPause.h"

namespace Platform {

const char* AdvertDisplay::ToString(Kind kind) {
    switch (kind) {
        case Kind::Interstitial: return "interstitial";
        case Kind::Rewarded: return "rewarded";
        case Kind::Banner: return "banner";
    }
    return "unknown";
}

double AdvertDisplay::Now() const { return m_Runtime.GetClock().UnscaledTime(); }

void AdvertDisplay::Show(Advert advert) {
    advert.shownAt = Now();
    if (advert.kind == Kind::Banner) {
        m_Banner = advert;
    } else {
        m_FullScreen = advert;
        // Passing the setting, not true, also lifts the pause left by a replaced advert if pausing
        // was turned off meanwhile.
        SetPaused(m_PausesApplication);
    }
    Shown.Invoke(advert);
}

void AdvertDisplay::Hide(Kind kind) {
    if (kind == Kind::Banner) {
        if (!m_Banner) return;
        m_Banner.reset();
    } else {
        if (!m_FullScreen || m_FullScreen->kind != kind) return;
        m_FullScreen.reset();
        SetPaused(false);
    }
    Hidden.Invoke(kind);
}

double AdvertDisplay::SecondsUntilClosable() const {
    if (!m_FullScreen) return 0;
    // Shown at 10 and closable after 5, an advert gives 3 at time 12 and 0 from 15 on.
    return std::max(0.0, m_FullScreen->shownAt + m_FullScreen->closableAfter - Now());
}

bool AdvertDisplay::PressClose() {
    if (!CloseShown()) return false;
    // Copied first, because a ClosePressed listener may hide the advert and empty the slot. Hide
    // then finds nothing and raises no second Hidden.
    const Kind kind = m_FullScreen->kind;
    ClosePressed.Invoke(kind);
    Hide(kind);
    return true;
}

bool AdvertDisplay::PressClick(Kind kind) {
    const bool shown = kind == Kind::Banner ? m_Banner.has_value() : (m_FullScreen && m_FullScreen->kind == kind);
    if (!shown) return false;
    Clicked.Invoke(kind);
    return true;
}

void AdvertDisplay::SetPaused(bool paused) {
    if (paused == m_Paused) return;
    m_Paused = paused;
    // With the window minimised as well, the application resumes only once both are gone.
    ApplicationPause::Of(m_Runtime).Set(m_Runtime, ApplicationPause::Reason::Advert, paused);
}

}  // namespace Platform
