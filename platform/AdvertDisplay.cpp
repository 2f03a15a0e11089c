#include "platform/AdvertDisplay.h"

namespace Platform {

const char* AdvertDisplay::ToString(Kind kind) {
    switch (kind) {
        case Kind::Interstitial: return "interstitial";
        case Kind::Rewarded: return "rewarded";
        case Kind::Banner: return "banner";
    }
    return "unknown";
}

void AdvertDisplay::Show(Kind kind, const std::string& placement) {
    if (kind == Kind::Banner)
        m_Banner = true;
    else
        m_FullScreen = kind;
    Shown.Invoke(kind, placement);
}

void AdvertDisplay::Hide(Kind kind) {
    if (kind == Kind::Banner) {
        if (!m_Banner) return;
        m_Banner = false;
    } else {
        if (m_FullScreen != kind) return;
        m_FullScreen.reset();
    }
    Hidden.Invoke(kind);
}

void AdvertDisplay::PressClose() {
    if (!m_FullScreen) return;
    const Kind kind = *m_FullScreen;
    ClosePressed.Invoke(kind);
    Hide(kind);
}

}  // namespace Platform
