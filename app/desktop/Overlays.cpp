#include "app/desktop/Overlays.h"

#include <algorithm>
#include <string>

#include "app/desktop/TextCache.h"
#include "engine/core/Runtime.h"
#include "engine/services/HapticsService.h"
#include "platform/AdvertDisplay.h"

namespace Salon::Desktop {

namespace {

constexpr double kInterstitialSeconds = 5, kRewardedSeconds = 15;

void DrawText(Raster& raster, TextCache& text, const std::string& s, int px, float cx, float cy, SDL_Color c) {
    const TextTexture* t = text.Get(s, px, true, false);
    if (!t || !t->fill) return;
    t->Draw(raster, cx - static_cast<float>(t->width) / 2, cy - static_cast<float>(t->height) / 2, c, {0, 0, 0, 0});
}

}  // namespace

void Overlays::Attach(Engine::Runtime& runtime) {
    using Kind = Platform::AdvertDisplay::Kind;
    auto* display = runtime.GetSystem<Platform::AdvertDisplay>();
    if (!display) return;
    m_Subscriptions.push_back(display->Shown.Subscribe([this](const Platform::AdvertDisplay::Advert& advert) {
        const Kind kind = advert.kind;
        if (kind == Kind::Banner)
            m_Banner = true;
        else
            Show(kind == Kind::Rewarded ? Advert::Rewarded : Advert::Interstitial);
    }));
    m_Subscriptions.push_back(display->Hidden.Subscribe([this](Kind kind) {
        if (kind == Kind::Banner)
            m_Banner = false;
        else
            m_Advert = Advert::None;
    }));
}

void Overlays::Show(Advert advert) {
    m_Advert = advert;
    m_AdvertStart = -1;
}

void Overlays::Update(Engine::Runtime& runtime) {
    m_Pulse = std::max(0.f, m_Pulse - 0.12f);
    if (auto* haptics = runtime.GetSystem<Engine::HapticsService>())
        for (const Engine::HapticPulse& p : haptics->TakePendingPulses())
            m_Pulse = std::max(m_Pulse, std::clamp(0.45f + p.intensity * 0.55f, 0.3f, 1.f));
}

SDL_FRect Overlays::CloseRect(Engine::Vector2 screen) const {
    const float size = std::max(36.f, screen.y * 0.06f);
    return {screen.x - size * 1.5f, size * 0.5f, size, size};
}

bool Overlays::HandleClick(const SDL_Event& e, Engine::Vector2 windowSize, Engine::Runtime& runtime) {
    if (m_Advert == Advert::None) return false;
    if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP && e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERDOWN &&
        e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION)
        return false;
    // The advert covers the game: no press reaches it while one shows.
    const double length = m_Advert == Advert::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    if (e.type == SDL_MOUSEBUTTONUP && m_AdvertStart >= 0 && m_Now - m_AdvertStart >= length) {
        const float sx = m_LastScreen.x / std::max(1.f, windowSize.x), sy = m_LastScreen.y / std::max(1.f, windowSize.y);
        const SDL_FPoint p{static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
        const SDL_FRect r = CloseRect(m_LastScreen);
        if (p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h) {
            m_Advert = Advert::None;
            if (auto* display = runtime.GetSystem<Platform::AdvertDisplay>()) display->PressClose();
        }
    }
    return true;
}

void Overlays::Paint(Raster& raster, TextCache& text, double now) {
    const Engine::Vector2 screen{static_cast<float>(raster.Width()), static_cast<float>(raster.Height())};
    m_Now = now;
    m_LastScreen = screen;
    if (m_Banner && m_Advert == Advert::None) {
        const float h = std::clamp(screen.y * 0.075f, 40.f, 90.f);
        m_Batch.Rect(0, screen.y - h, screen.x, h, {250, 250, 252, 235});
        m_Batch.Rect(0, screen.y - h, screen.x, 2, {200, 200, 210, 255});
        m_Batch.Flush(raster);
        DrawText(raster, text, "Advertisement", static_cast<int>(h * 0.36f), screen.x / 2, screen.y - h / 2, {90, 90, 110, 255});
    }
    if (m_Advert != Advert::None) {
        if (m_AdvertStart < 0) m_AdvertStart = now;
        const double length = m_Advert == Advert::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
        const double left = std::max(0.0, length - (now - m_AdvertStart));
        m_Batch.Rect(0, 0, screen.x, screen.y, {18, 20, 32, 250});
        m_Batch.RoundedRect(screen.x * 0.2f, screen.y * 0.22f, screen.x * 0.6f, screen.y * 0.5f, 24, {60, 120, 220, 255});
        const SDL_FRect close = CloseRect(screen);
        m_Batch.Ellipse({close.x + close.w / 2, close.y + close.h / 2}, close.w / 2, close.h / 2,
                        left > 0 ? SDL_Color{90, 90, 100, 200} : SDL_Color{240, 240, 245, 255}, 24);
        m_Batch.Flush(raster);
        const int px = static_cast<int>(screen.y * 0.06f);
        DrawText(raster, text, m_Advert == Advert::Rewarded ? "Rewarded video" : "Advertisement", px, screen.x / 2,
                 screen.y * 0.42f, {255, 255, 255, 255});
        DrawText(raster, text, left > 0 ? std::to_string(static_cast<int>(left + 0.999)) : "X", static_cast<int>(close.h * 0.55f),
                 close.x + close.w / 2, close.y + close.h / 2, left > 0 ? SDL_Color{255, 255, 255, 255} : SDL_Color{30, 30, 40, 255});
        if (left > 0)
            DrawText(raster, text, "Reward in " + std::to_string(static_cast<int>(left + 0.999)) + " s", px / 2, screen.x / 2,
                     screen.y * 0.55f, {220, 230, 255, 255});
    }
    if (m_Pulse > 0) {
        // A thin glow inside each edge, fading inwards.
        const float w = std::max(6.f, screen.y * 0.018f);
        const auto a = static_cast<uint8_t>(110 * m_Pulse);
        // Nested rects fade towards the middle.
        for (int i = 0; i < 4; ++i) {
            const float d = w * static_cast<float>(i) / 4, t = w / 4;
            const uint32_t c = Raster::Pack(255, 255, 255, static_cast<uint8_t>(a * (4 - i) / 4));
            raster.Rect(d, d, screen.x - 2 * d, t, c);
            raster.Rect(d, screen.y - d - t, screen.x - 2 * d, t, c);
            raster.Rect(d, d + t, t, screen.y - 2 * d - 2 * t, c);
            raster.Rect(screen.x - d - t, d + t, t, screen.y - 2 * d - 2 * t, c);
        }
    }
}

}  // namespace Salon::Desktop
