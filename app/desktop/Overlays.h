#pragma once
#include <SDL.h>

#include <vector>

#include "app/desktop/GeometryBatch.h"
#include "engine/core/Event.h"

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

class Raster;
class TextCache;

// What a phone shows outside the game's own canvases: a short glow along the screen edges for
// each haptic pulse the vibration switch lets through, and the adverts the SDK displays
// (full screen with a countdown and a close control, or a strip for the banner).
class Overlays {
public:
    enum class Advert { None, Interstitial, Rewarded };

    // Follows what the platform's advert display shows.
    void Attach(Engine::Runtime& runtime);
    void Update(Engine::Runtime& runtime);
    // Takes a click on the advert's close control (the display hears it); true when the event was used.
    bool HandleClick(const SDL_Event& event, Engine::Vector2 windowSize, Engine::Runtime& runtime);
    void Paint(Raster& raster, TextCache& text, double now);

    Advert ShownAdvert() const { return m_Advert; }
    bool BannerShown() const { return m_Banner; }

private:
    void Show(Advert advert);
    SDL_FRect CloseRect(Engine::Vector2 screen) const;

    std::vector<Engine::Subscription> m_Subscriptions;
    Advert m_Advert = Advert::None;
    bool m_Banner = false;
    double m_AdvertStart = -1;  // set at the first paint
    double m_Now = 0;
    float m_Pulse = 0;          // 0..1, fades out over a few frames
    GeometryBatch m_Batch;
    Engine::Vector2 m_LastScreen{1280, 720};
};

}  // namespace Salon::Desktop
