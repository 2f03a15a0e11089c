#pragma once
#include <optional>
#include <string_view>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

class AdvertDisplay;

// How the simulated viewer treats adverts (the "viewer" section of the platform settings).
struct ViewerSettings {
    enum class Mode {
        Watch,       // closes once the close control shows, closeDelaySeconds later
        CloseEarly,  // tries to close closeDelaySeconds after the advert shows, again each frame until it may
        Click,       // clicks every advert at once, then closes as Watch does
    };
    Mode mode = Mode::Watch;
    double closeDelaySeconds = 0;
    double clickRate = 0;  // chance that an advert is clicked in the other modes (banners too)

    static const char* ToString(Mode mode);
    static std::optional<Mode> ModeNamed(std::string_view name);
};

// The person in front of a run with no one at the screen (headless, a scenario): it sees what the
// advert display shows and presses its controls, on the engine clock, with any chance drawn from
// the engine's generator. It stands aside while disabled (the window's player, the autopilot
// playing) and while the application is in the background. Main thread only.
class AdvertViewer : public Engine::System {
public:
    AdvertViewer(Engine::Runtime& runtime, ViewerSettings settings) : m_Runtime(runtime), m_Settings(settings) {}

    void SetEnabled(bool enabled);
    bool Enabled() const { return m_Enabled; }
    const ViewerSettings& Settings() const { return m_Settings; }

    void OnBeginFrame(Engine::Runtime& runtime) override;

private:
    enum class State { NoAdvert, Watching, Closing };

    void ChangeState(State state, AdvertDisplay& display);
    void UpdateWatching(AdvertDisplay& display, double now);
    void UpdateClosing(AdvertDisplay& display);
    void LookAtBanner(AdvertDisplay& display);
    bool Clicks();

    Engine::Runtime& m_Runtime;
    ViewerSettings m_Settings;
    bool m_Enabled = true;
    State m_State = State::NoAdvert;
    double m_AdvertShownAt = -1;  // tells one full-screen advert from the next
    double m_CloseAt = 0;
    bool m_Refused = false;       // a close was tried before the control showed
    double m_BannerShownAt = -1;
};

}  // namespace Platform
