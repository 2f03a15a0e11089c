/*
 * Paints adverts and the haptic glow straight onto a finished raster. Update runs once per step to
 * fade the glow and raise it for new pulses; Paint asks ViewOf for a fresh picture of the adverts,
 * sets m_Scale from the raster and screen sizes, and passes both on to the banner and full-screen
 * painters. Those gather their shapes in m_Batch and flush it before drawing text, because text
 * goes directly to the raster and would otherwise be covered. The glow's strength is the one value
 * carried from step to step.
 */
#include "app/desktop/Overlays.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AdvertControls.h"
#include "app/desktop/TextCache.h"
#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "core/TextUtilityUnicode.h"
#include "engine/core/Runtime.h"
#include "engine/services/HapticsService.h"
#include "engine/ui/UISystem.h"

namespace Salon::Desktop {

using Kind = Platform::AdvertDisplay::Kind;
using Engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

// May give null; the helpers below each check for that and fall back to left-to-right, English and
// the plain UI font.
Vestra::Localization::ILocalizationService* Localization() {
    return Vestra::Core::Core::GetService<Vestra::Localization::ILocalizationService>();
}

bool RightToLeft() {
    auto* service = Localization();
    const auto* language = service ? service->ActiveLanguage() : nullptr;
    return language && language->RightToLeft();
}

// What the player reads for the key, in display order; the English text where no language
// service runs.
std::string Say(std::string_view key, std::string english, const std::vector<std::string>& values = {}) {
    auto* service = Localization();
    if (!service) {
        // Fills the first "{i}" for each value: "Reward in {0} s" with "5" becomes "Reward in 5
        // s". The fixed length of 3 fits one-digit indexes.
        for (size_t i = 0; i < values.size(); ++i)
            if (size_t at = english.find("{" + std::to_string(i) + "}"); at != std::string::npos) english.replace(at, 3, values[i]);
        return english;
    }
    const std::string text = values.empty() ? service->GetString(key) : service->GetStringFormat(key, values);
    // Reordering comes after the values are filled in, so that they are placed along with the
    // words around them.
    return RightToLeft() ? service->ApplyBiDi(text) : text;
}

// The first character of a name, whatever its script.
std::string Initial(const std::string& name) {
    // Decoded first so that a character of several bytes is not cut in half. An empty name gives
    // an empty string, which DrawText skips.
    const std::u32string decoded = Vestra::TextUtilityUnicode::DecodeUtf8(name);
    return decoded.empty() ? std::string() : Vestra::TextUtilityUnicode::EncodeUtf8(decoded.substr(0, 1));
}

// The UI font when it can draw the player's language, else the one that can.
Engine::Font OverlayFont() {
    auto* service = Localization();
    return service ? service->ValidateFontForCurrentLanguage(Engine::Font::UI()) : Engine::Font::UI();
}

// A rect in raster pixels (origin top-left, y down).
struct Box {
    float x, y, w, h;
    Vector2 Centre() const { return {x + w / 2, y + h / 2}; }
};

Box ToRaster(const Engine::UIRect& r, Vector2 screen, Vector2 scale) {
    return {r.x * scale.x, (screen.y - r.y - r.height) * scale.y, r.width * scale.x, r.height * scale.y};
}

void DrawText(Raster& raster, TextCache& text, const Engine::Font& font, const std::string& s, int px, float cx, float cy, SDL_Color c,
              bool bold = true) {
    // Sizes derived from a small window can shrink to almost nothing; below 4 pixels the text is
    // left out.
    if (s.empty() || px < 4) return;
    TextSetting setting;
    setting.font = font;
    setting.pixelSize = px;
    setting.bold = bold;
    setting.alignment = 1;
    const TextTexture* t = text.Get(s, setting);
    if (!t || !t->fill) return;
    // The point given is the middle of the text, so half its measured size is taken off.
    t->Draw(raster, cx - static_cast<float>(t->width) / 2, cy - static_cast<float>(t->height) / 2, c, {0, 0, 0, 0});
}

// A placeholder creative's colour, the same for the same advert.
SDL_Color CreativeColour(const std::string& name) {
    static constexpr SDL_Color kPalette[] = {{64, 120, 222, 255}, {226, 92, 120, 255}, {38, 166, 154, 255},
                                             {242, 153, 56, 255}, {126, 87, 194, 255}};
    // std::hash is steady only within one run, so a name keeps its colour while the program runs
    // but may change it at the next start. Different names can share a colour.
    return kPalette[std::hash<std::string>{}(name) % std::size(kPalette)];
}

// `k` must stay within 0..1, or a channel could leave the range of a byte. Alpha is kept.
SDL_Color Darker(SDL_Color c, float k) {
    return {static_cast<uint8_t>(c.r * k), static_cast<uint8_t>(c.g * k), static_cast<uint8_t>(c.b * k), c.a};
}

// The parts in reading order: right to left, the first stands rightmost.
std::string Joined(std::vector<std::string> parts, bool rightToLeft = false) {
    if (rightToLeft) std::reverse(parts.begin(), parts.end());
    std::string out;
    for (const std::string& p : parts) {
        // Empty parts are dropped along with their separator, so a missing network leaves no stray
        // dot at the start.
        if (p.empty()) continue;
        if (!out.empty()) out += "  \u00b7  ";
        out += p;
    }
    return out;
}

}  // namespace

Overlays::AdvertView Overlays::ViewOf(const Engine::Runtime& runtime) {
    AdvertView view;
    const auto* display = runtime.GetSystem<Platform::AdvertDisplay>();
    // Without a display the view keeps its defaults, no banner and no full-screen advert, and
    // Paint draws neither.
    if (!display) return view;
    if (display->BannerAdvert() || display->FullScreenAdvert()) view.font = OverlayFont();
    if (const auto& banner = display->BannerAdvert()) {
        view.banner = true;
        view.bannerText = Joined({Say("ad_label", "Ad"), banner->creative.empty() ? banner->unitId : banner->creative}, RightToLeft());
    }
    if (const auto& advert = display->FullScreenAdvert()) {
        view.fullScreen = advert->kind;
        view.title = advert->kind == Kind::Rewarded ? Say("ad_title_rewarded", "Rewarded video") : Say("ad_title_interstitial", "Advertisement");
        // The first name that is not empty wins; it also decides the card's colour and the initial
        // in its icon.
        view.name = !advert->creative.empty() ? advert->creative : !advert->unitId.empty() ? advert->unitId : advert->placement;
        if (view.name.empty()) view.name = Say("ad_sponsored", "Sponsored");
        view.detail = Joined({advert->network, advert->unitId, advert->placement});
        const double left = display->SecondsUntilClosable();
        view.closeShown = display->CloseShown();
        // Rounds up, so 2.3 seconds read as 3. The 1e-9 stops a rounding error just above a whole
        // number from adding a second, and the minimum of 1 keeps the count from showing 0 before
        // the close control appears.
        view.secondsLeft = view.closeShown ? 0 : std::max(1, static_cast<int>(std::ceil(left - 1e-9)));
        // The share of the wait that is over: 2 seconds left of 5 give 0.6. An advert without a
        // wait counts as done, which also avoids dividing by zero.
        view.elapsed = advert->closableAfter > 0 ? static_cast<float>(std::clamp(1 - left / advert->closableAfter, 0.0, 1.0)) : 1.f;
        // For other kinds the text stays empty, and PaintFullScreen then leaves the line out.
        if (advert->kind == Kind::Rewarded)
            view.rewardText = view.closeShown ? Say("ad_reward_earned", "Reward earned")
                                              : Say("ad_reward_in", "Reward in {0} s", {std::to_string(view.secondsLeft)});
    }
    if (view.banner) view.openText = Say("ad_open", "Open");
    if (view.fullScreen) view.installText = Say("ad_install", "Install"), view.closeHint = Say("ad_close_hint", "Esc / B");
    if (const auto* controls = runtime.GetSystem<AdvertControls>()) view.held = controls->Held();
    return view;
}

void Overlays::Update(Engine::Runtime& runtime) {
    // Fading comes before the new pulses are read, so a pulse shows at full strength in the step
    // it arrives. From 1 the glow is gone after nine steps. When several pulses come together the
    // strongest counts, not their sum: intensity 0 gives 0.45 and intensity 1 gives 1.
    m_Pulse = std::max(0.f, m_Pulse - 0.12f);
    if (auto* haptics = runtime.GetSystem<Engine::HapticsService>())
        for (const Engine::HapticPulse& p : haptics->TakePendingPulses())
            m_Pulse = std::max(m_Pulse, std::clamp(0.45f + p.intensity * 0.55f, 0.3f, 1.f));
}

void Overlays::Paint(const Engine::Runtime& runtime, Raster& raster, TextCache& text) {
    const AdvertView view = ViewOf(runtime);
    if (view.banner || view.fullScreen) {
        const Vector2 screen = Engine::UISystem::ScreenSizeOf(runtime);
        const AdvertLayout layout = AdvertLayout::For(screen);
        // The layout is in screen pixels while the raster may be smaller or larger: a raster 960
        // wide for a screen of 1920 gives 0.5. The minimum of 1 guards against a screen with no
        // size. This must be set before the painters run, since they convert every layout rect
        // with it.
        m_Scale = {static_cast<float>(raster.Width()) / std::max(1.f, screen.x),
                   static_cast<float>(raster.Height()) / std::max(1.f, screen.y)};
        // Order is depth here: the full-screen advert covers the banner, and the glow goes over
        // both.
        if (view.banner) PaintBanner(view, layout, raster, text);
        if (view.fullScreen) PaintFullScreen(view, layout, raster, text);
    }
    if (m_Pulse > 0) PaintPulse(raster);
}

void Overlays::PaintBanner(const AdvertView& view, const AdvertLayout& layout, Raster& raster, TextCache& text) {
    const Box strip = ToRaster(layout.Banner(), layout.Screen(), m_Scale);
    const bool held = view.held == AdvertLayout::Control::Banner;
    m_Batch.Rect(strip.x, strip.y, strip.w, strip.h, held ? SDL_Color{226, 228, 236, 250} : SDL_Color{250, 250, 252, 245});
    m_Batch.Rect(strip.x, strip.y, strip.w, 2, {200, 200, 210, 255});
    // Sizes follow the strip's height: at 100 the icon is 64 with a pad of 18, so it starts 36
    // from the left, and the button is 180 x 56, ending 36 from the right.
    const float icon = strip.h * 0.64f, pad = (strip.h - icon) / 2;
    m_Batch.RoundedRect(strip.x + pad * 2, strip.y + pad, icon, icon, icon * 0.22f, CreativeColour(view.bannerText));
    // The floor of 80 raster pixels applies to strips lower than about 44, so the button keeps
    // room for its word.
    const float pillW = std::max(strip.h * 1.8f, 80.f), pillH = strip.h * 0.56f;
    m_Batch.RoundedRect(strip.x + strip.w - pillW - pad * 2, strip.y + (strip.h - pillH) / 2, pillW, pillH, pillH / 2,
                        {52, 168, 83, 255});
    m_Batch.Flush(raster);
    const int px = static_cast<int>(strip.h * 0.34f);
    DrawText(raster, text, view.font, view.bannerText, px, strip.x + strip.w / 2, strip.y + strip.h / 2, {70, 70, 90, 255});
    DrawText(raster, text, view.font, view.openText, px, strip.x + strip.w - pillW / 2 - pad * 2, strip.y + strip.h / 2, {255, 255, 255, 255});
}

void Overlays::PaintFullScreen(const AdvertView& view, const AdvertLayout& layout, Raster& raster, TextCache& text) {
    const Vector2 screen = layout.Screen();
    const float w = static_cast<float>(raster.Width()), h = static_cast<float>(raster.Height());
    // Covers the whole raster, not just the card, and is slightly see-through, so a trace of the
    // game stays visible.
    m_Batch.Rect(0, 0, w, h, {14, 16, 26, 246});
    // The placeholder creative: a card in the advert's colour, an app icon with its initial, its
    // name, where it comes from and the "Install" button (all of the card is its click area).
    const Box card = ToRaster(layout.Card(), screen, m_Scale);
    const SDL_Color colour = CreativeColour(view.name);
    const bool clickHeld = view.held == AdvertLayout::Control::Click;
    m_Batch.RoundedRect(card.x, card.y, card.w, card.h, card.w * 0.05f, clickHeld ? Darker(colour, 0.85f) : colour);
    // The pale panel takes the lower 38 percent of the card, and its bottom corners match the
    // card's own.
    m_Batch.RoundedRect(card.x, card.y + card.h * 0.62f, card.w, card.h * 0.38f, card.w * 0.05f, {250, 250, 252, 255});
    // Squares off the panel's rounded top corners, so that it meets the coloured part in a
    // straight line. The strip is as high as the corner radius.
    m_Batch.Rect(card.x, card.y + card.h * 0.62f, card.w, card.w * 0.05f, {250, 250, 252, 255});
    const float iconR = std::min(card.w, card.h) * 0.16f;
    const Vector2 iconCentre{card.x + card.w / 2, card.y + card.h * 0.33f};
    m_Batch.RoundedRect(iconCentre.x - iconR, iconCentre.y - iconR, iconR * 2, iconR * 2, iconR * 0.45f, {255, 255, 255, 255});
    m_Batch.Ellipse(iconCentre, iconR * 0.7f, iconR * 0.7f, Darker(colour, 0.9f), 28);
    const Box install = ToRaster(layout.Install(), screen, m_Scale);
    m_Batch.RoundedRect(install.x, install.y, install.w, install.h, install.h / 2,
                        clickHeld ? SDL_Color{40, 140, 68, 255} : SDL_Color{52, 168, 83, 255});

    // The close control: a ring that fills as the wait runs out with the seconds left in it,
    // then a white disc with a cross.
    const Box close = ToRaster(layout.Close(), screen, m_Scale);
    const Vector2 c = close.Centre();
    // The radius comes from the width alone, so the control is drawn as a circle even if its rect
    // is not square.
    const float r = close.w / 2;
    if (!view.closeShown) {
        // Three layers make the ring, and their order matters: a dark disc, white wedges for the
        // time that has passed, then a smaller disc that hides all but the outer 22 percent of the
        // radius.
        m_Batch.Ellipse(c, r, r, {70, 72, 86, 255}, 32);
        constexpr int kSegments = 40;
        // Whole wedges only: an elapsed share of 0.6 lights 24 of the 40.
        const int lit = static_cast<int>(std::lround(view.elapsed * kSegments));
        for (int i = 0; i < lit; ++i) {
            // With y down, -90 degrees is the top and growing angles turn clockwise, as on a
            // clock.
            const float a0 = -kPi / 2 + 2 * kPi * static_cast<float>(i) / kSegments;
            const float a1 = -kPi / 2 + 2 * kPi * static_cast<float>(i + 1) / kSegments;
            m_Batch.Triangle(c, {c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, {c.x + r * std::cos(a1), c.y + r * std::sin(a1)},
                             {255, 255, 255, 255});
        }
        m_Batch.Ellipse(c, r * 0.78f, r * 0.78f, {40, 42, 54, 255}, 32);
    } else {
        const bool held = view.held == AdvertLayout::Control::Close;
        m_Batch.Ellipse(c, r, r, held ? SDL_Color{200, 200, 210, 255} : SDL_Color{245, 245, 248, 255}, 32);
        // `t` is the offset to each side of a bar's middle line, so a bar is 2t thick: a radius of
        // 50 gives arms of 21 and bars 12 thick, and no bar is thinner than 4 pixels.
        const float arm = r * 0.42f, t = std::max(2.f, r * 0.12f);
        for (float sign : {1.f, -1.f}) {
            const Vector2 a{c.x - arm, c.y - sign * arm}, b{c.x + arm, c.y + sign * arm};
            // At right angles to the bar, whose direction is (1, sign); the two signs give the two
            // diagonals of the cross.
            const Vector2 n{sign * t * 0.7071f, t * 0.7071f};
            m_Batch.Quad({a.x - n.x, a.y + n.y}, {b.x - n.x, b.y + n.y}, {b.x + n.x, b.y - n.y}, {a.x + n.x, a.y - n.y},
                         {30, 30, 40, 255});
        }
    }
    m_Batch.Flush(raster);

    // Text sizes follow the card's shorter side, so they keep their proportion to it in both
    // portrait and landscape.
    const float unit = std::min(card.w, card.h);
    DrawText(raster, text, view.font, Initial(view.name), static_cast<int>(iconR * 0.9f), iconCentre.x, iconCentre.y, {255, 255, 255, 255});
    DrawText(raster, text, view.font, view.title, static_cast<int>(unit * 0.045f), card.x + card.w / 2, card.y + card.h * 0.08f,
             {255, 255, 255, 220}, false);
    // Sits at 0.685 of the height, inside the pale panel that starts at 0.62, hence the dark
    // colour; the title above is on the coloured part and is drawn white.
    DrawText(raster, text, view.font, view.name, static_cast<int>(unit * 0.07f), card.x + card.w / 2, card.y + card.h * 0.685f, {30, 30, 44, 255});
    DrawText(raster, text, view.font, view.detail, static_cast<int>(unit * 0.035f), card.x + card.w / 2, card.y + card.h * 0.76f,
             {110, 110, 128, 255}, false);
    DrawText(raster, text, view.font, view.installText, static_cast<int>(install.h * 0.45f), install.x + install.w / 2, install.y + install.h / 2,
             {255, 255, 255, 255});
    if (!view.closeShown)
        DrawText(raster, text, view.font, std::to_string(view.secondsLeft), static_cast<int>(r * 0.9f), c.x, c.y, {255, 255, 255, 255});
    else
        DrawText(raster, text, view.font, view.closeHint, static_cast<int>(std::max(11.f, r * 0.42f)), c.x, close.y + close.h + r * 0.45f,
                 {200, 200, 215, 255}, false);
    if (!view.rewardText.empty())
        DrawText(raster, text, view.font, view.rewardText, static_cast<int>(unit * 0.05f), w / 2, std::max(card.y * 0.5f, unit * 0.04f),
                 {255, 220, 120, 255});
}

void Overlays::PaintPulse(Raster& raster) {
    const float w = static_cast<float>(raster.Width()), h = static_cast<float>(raster.Height());
    // A thin glow inside each edge, fading inwards: nested rects.
    const float edge = std::max(6.f, h * 0.018f);
    const auto a = static_cast<uint8_t>(110 * m_Pulse);
    for (int i = 0; i < 4; ++i) {
        const float d = edge * static_cast<float>(i) / 4, t = edge / 4;
        // Each of the four bands is weaker than the one outside it: at full pulse the alphas are
        // 110, 82, 55 and 27.
        const uint32_t c = Raster::Pack(255, 255, 255, static_cast<uint8_t>(a * (4 - i) / 4));
        raster.Rect(d, d, w - 2 * d, t, c);
        raster.Rect(d, h - d - t, w - 2 * d, t, c);
        // The side strips begin below the top strip and end above the bottom one, so no corner is
        // blended twice and turns brighter than the edges.
        raster.Rect(d, d + t, t, h - 2 * d - 2 * t, c);
        raster.Rect(w - d - t, d + t, t, h - 2 * d - 2 * t, c);
    }
}

}  // namespace Salon::Desktop
