#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/System.h"

namespace Platform {

// The part of the phone's screen that the advertising SDKs draw on, above the game: a full-screen
// advert (interstitial or rewarded video) and the banner strip. The advert side says what it shows
// and when it is gone; a front-end listens and draws it, and reports the player's press on the
// full-screen advert's close control. Main thread only.
class AdvertDisplay : public Engine::System {
public:
    enum class Kind { Interstitial, Rewarded, Banner };

    // A full-screen advert replaces the one shown before; the banner stays until hidden.
    void Show(Kind kind, const std::string& placement = {});
    // The advert of that kind is gone (closed, watched to the end, failed); nothing when none shows.
    void Hide(Kind kind);
    // The player pressed the close control of the full-screen advert: it goes, and the advert side hears who closed it.
    void PressClose();

    std::optional<Kind> FullScreenAdvert() const { return m_FullScreen; }
    bool BannerShown() const { return m_Banner; }

    Engine::Event<Kind, const std::string&> Shown;  // kind, placement
    Engine::Event<Kind> Hidden;
    Engine::Event<Kind> ClosePressed;  // before Hidden

    static const char* ToString(Kind kind);

private:
    std::optional<Kind> m_FullScreen;
    bool m_Banner = false;
};

}  // namespace Platform
