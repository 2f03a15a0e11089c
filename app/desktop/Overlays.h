#pragma once
#include <optional>
#include <string>

#include "app/AdvertLayout.h"
#include "app/desktop/GeometryBatch.h"
#include "engine/ui/Font.h"
#include "platform/AdvertDisplay.h"

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

class Raster;
class TextCache;

// What a phone shows outside the game's own canvases: a short glow along the screen edges for
// each haptic pulse the vibration switch lets through, and the adverts of the platform's advert
// display, drawn where AdvertLayout puts their controls (the same rects the fingers press).
// It keeps no advert state of its own: each picture is drawn from what the display shows then,
// its countdown on the engine clock.
class Overlays {
public:
    // The advert layer as it is to be drawn now, its texts in the player's language.
    struct AdvertView {
        std::optional<Platform::AdvertDisplay::Kind> fullScreen;
        std::string title;        // "Advertisement" or "Rewarded video"
        std::string name;         // the creative's name, or the unit's, or the placement's
        std::string detail;       // network, unit and placement
        int secondsLeft = 0;      // on the countdown, rounded up; 0 once the close control shows
        float elapsed = 1;        // 0..1 of the wait before the close control
        bool closeShown = false;
        std::string rewardText;   // "Reward in N s" while a rewarded video counts down
        bool banner = false;
        std::string bannerText;
        std::string openText;     // the banner's button
        std::string installText;  // the full-screen advert's button
        std::string closeHint;    // under the close control: the keys that press it
        Engine::Font font;        // one that draws the player's language
        AdvertLayout::Control held = AdvertLayout::Control::None;
    };
    static AdvertView ViewOf(const Engine::Runtime& runtime);

    // Once per step: the haptic pulses of that step.
    void Update(Engine::Runtime& runtime);
    void Paint(const Engine::Runtime& runtime, Raster& raster, TextCache& text);

private:
    void PaintFullScreen(const AdvertView& view, const AdvertLayout& layout, Raster& raster, TextCache& text);
    void PaintBanner(const AdvertView& view, const AdvertLayout& layout, Raster& raster, TextCache& text);
    void PaintPulse(Raster& raster);

    float m_Pulse = 0;  // 0..1, fades out over a few frames
    GeometryBatch m_Batch;
    Engine::Vector2 m_Scale{1, 1};  // raster pixels per screen pixel
};

}  // namespace Salon::Desktop
