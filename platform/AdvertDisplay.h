#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// The part of the phone's screen that the advertising SDKs draw on, above the game: one
// full-screen advert (interstitial or rewarded video) and the banner strip. The advert side (the
// simulated ad network) says what it shows and when it is gone; a viewer (the window, the
// simulated viewer of a headless run, the autopilot) sees it and presses its controls, which the
// advert side hears. While a full-screen advert covers the game the application is paused, as a
// phone pauses an app behind another activity, and resumes when it goes. Main thread only.
class AdvertDisplay : public Engine::System {
public:
    enum class Kind { Interstitial, Rewarded, Banner };

    struct Advert {
        Kind kind = Kind::Interstitial;
        std::string unitId{};
        std::string placement{};
        std::string network{};
        std::string creative{};
        double shownAt = 0;        // the engine clock's unscaled time; set by Show
        double closableAfter = 0;  // seconds from shownAt until the close control shows
    };

    explicit AdvertDisplay(Engine::Runtime& runtime) : m_Runtime(runtime) {}

    // A full-screen advert replaces the one shown before; the banner stays until hidden.
    void Show(Advert advert);
    // The advert of that kind is gone (closed, watched to the end, failed); nothing when none shows.
    void Hide(Kind kind);

    // The viewer's presses. A close is refused (false) while no full-screen advert shows or its
    // close control has not appeared yet; an accepted one raises ClosePressed and, unless the
    // advert side hid it meanwhile, hides the advert.
    bool PressClose();
    // A press on the advert itself (the full-screen one, or the banner strip); false when that
    // advert is not shown.
    bool PressClick(Kind kind);

    const std::optional<Advert>& FullScreenAdvert() const { return m_FullScreen; }
    const std::optional<Advert>& BannerAdvert() const { return m_Banner; }
    bool BannerShown() const { return m_Banner.has_value(); }
    // Seconds until the full-screen advert's close control shows (0 once it does or none shows).
    double SecondsUntilClosable() const;
    bool CloseShown() const { return m_FullScreen && SecondsUntilClosable() <= 0; }

    // A full-screen advert pauses the application (on by default).
    void SetPausesApplication(bool pauses) { m_PausesApplication = pauses; }

    Engine::Event<const Advert&> Shown;
    Engine::Event<Kind> Hidden;
    Engine::Event<Kind> ClosePressed;  // before Hidden
    Engine::Event<Kind> Clicked;

    static const char* ToString(Kind kind);

private:
    double Now() const;
    void SetPaused(bool paused);

    Engine::Runtime& m_Runtime;
    std::optional<Advert> m_FullScreen;
    std::optional<Advert> m_Banner;
    bool m_PausesApplication = true;
    bool m_Paused = false;
};

}  // namespace Platform
