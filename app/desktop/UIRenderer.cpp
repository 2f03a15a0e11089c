/*
 * Paints the UI's draw list onto the raster in list order, so later items cover earlier ones.
 * Rects come with y up and are flipped to a top edge as they are read. Shapes gather in one
 * GeometryBatch while pictures and text go straight to the raster, so the batch has to be flushed
 * before each of those to keep the order. The on-screen stick comes last, over everything else.
 */
#include "app/desktop/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/TextCache.h"
#include "engine/core/Runtime.h"
#include "engine/media/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace Salon::Desktop {

namespace {

// The item's alpha goes in first, so that every state below carries it. Disabled washes the colour
// to a grey between 0.1 and 0.9: pure red has a grey of 0.3 and comes out as 0.34 in each channel,
// at 85% of its alpha.
Engine::Color Tinted(Engine::Color c, const Engine::UIDrawItem& item) {
    c.a *= item.alpha;
    const Engine::Selectable* selectable = Engine::UISystem::FindSelectable(item.object);
    if (!selectable) return c;
    switch (selectable->State()) {
        case Engine::SelectionState::Pressed: return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
        case Engine::SelectionState::Highlighted: return {std::min(1.f, c.r * 1.06f), std::min(1.f, c.g * 1.06f), std::min(1.f, c.b * 1.06f), c.a};
        case Engine::SelectionState::Disabled: {
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            return {grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, c.a * 0.85f};
        }
        default: return c;
    }
}

}  // namespace

SpriteCache& UIRenderer::Sprites(Engine::Runtime& runtime) {
    if (!m_Sprites) m_Sprites = std::make_unique<SpriteCache>(runtime.Config().contentDirectory);
    return *m_Sprites;
}

void UIRenderer::Draw(Engine::Runtime& runtime, Raster& raster) {
    auto* ui = runtime.GetSystem<Engine::UISystem>();
    if (!ui) return;
    // DrawSprite uses m_Sprites without a check, so the cache has to exist before the loop.
    Sprites(runtime);
    const float screenHeight = ui->ScreenSize().y;
    for (const Engine::UIDrawItem& item : ui->DrawList()) {
        const Engine::UIRect& r = item.rect;
        if (r.width <= 0 || r.height <= 0) continue;
        if (const auto* image = dynamic_cast<const Engine::Image*>(item.graphic)) {
            const SDL_Color col = ToSdl(Tinted(image->m_Color, item));
            if (col.a == 0) continue;
            // On a 720-pixel-high screen a rect at y 20 and 50 high has its top edge at 720 - 20 -
            // 50 = 650.
            const float top = screenHeight - r.y - r.height;
            if (image->m_Type == Engine::ImageType::Filled) {
                // A radial fill on a rect that is square to within two pixels is cut from a disc;
                // horizontal and vertical fills keep the rectangle.
                const bool disc = image->m_FillMethod != Engine::FillMethod::Horizontal &&
                                  image->m_FillMethod != Engine::FillMethod::Vertical && std::abs(r.width - r.height) < 2;
                m_Batch.FilledRect(r.x, top, r.width, r.height, image->m_FillMethod, image->m_FillOrigin,
                                   image->m_FillClockwise, image->FillAmount(), disc, col);
            } else if ((image->m_Texture || !image->m_Sprite.empty()) && DrawSprite(*image, r.x, top, r.width, r.height, col, raster)) {
                continue;
            } else {
                // Full-screen panels stay square; everything smaller gets the rounded look of a game UI.
                const bool fullScreen = r.width > 0.9f * ui->ScreenSize().x && r.height > 0.9f * screenHeight;
                m_Batch.FillRoundedRect(raster, r.x, top, r.width, r.height, fullScreen ? 0.f : std::min(r.width, r.height) * 0.18f, col);
            }
        } else if (const auto* text = dynamic_cast<const Engine::Text*>(item.graphic)) {
            // Text bypasses the batch: shapes still waiting there would otherwise be painted over
            // it.
            m_Batch.Flush(raster);
            DrawText(item, *text, screenHeight, raster);
        }
    }
    m_Batch.Flush(raster);
    DrawJoystick(runtime, screenHeight, raster);
}

bool UIRenderer::DrawSprite(const Engine::Image& image, float x, float top, float width, float height, SDL_Color tint,
                            Raster& raster) {
    const Engine::Texture* texture = image.m_Texture.get();
    const auto natural = texture ? (texture->Width() > 0 && texture->Height() > 0
                                        ? std::optional(std::make_pair(texture->Width(), texture->Height()))
                                        : std::nullopt)
                                 : m_Sprites->NaturalSize(image.m_Sprite);
    if (!natural) return false;
    if (image.m_PreserveAspect) {
        // Fitted inside the rect and centred, as a picture that keeps its aspect is.
        const float fit = std::min(width / static_cast<float>(natural->first), height / static_cast<float>(natural->second));
        const float w = static_cast<float>(natural->first) * fit, h = static_cast<float>(natural->second) * fit;
        // A 200 by 100 picture in a 100 by 100 rect gets a fit of 0.5: it is drawn 100 by 50,
        // moved down 25.
        x += (width - w) / 2;
        top += (height - h) / 2;
        width = w;
        height = h;
    }
    const int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    const ScaledSprite* sprite = texture ? m_Sprites->Get(image.m_Texture, w, h) : m_Sprites->Get(image.m_Sprite, w, h);
    // Every false return comes before anything is flushed or painted, so the caller can still draw
    // the plain shape.
    if (!sprite) return false;
    m_Batch.Flush(raster);  // what was batched lies under the picture
    raster.Picture(sprite->pixels.data(), sprite->width, sprite->height, sprite->width, static_cast<int>(std::lround(x)),
                   static_cast<int>(std::lround(top)), Raster::Pack(tint.r, tint.g, tint.b, tint.a));
    return true;
}

void UIRenderer::DrawText(const Engine::UIDrawItem& item, const Engine::Text& text, float screenHeight, Raster& raster) {
    if (text.m_Text.empty()) return;
    const Engine::UIRect& r = item.rect;
    const int a = static_cast<int>(text.m_Alignment);
    // Value 5 gives column 2 and row 1: right-hand, in the middle.
    const int column = a % 3, row = a / 3;  // row 0 upper, 2 lower
    TextSetting setting;
    setting.font = text.m_Font;
    setting.bold = text.m_Bold;
    setting.alignment = column;
    setting.lineSpacing = text.m_LineSpacing;
    if (text.m_Fitted) {
        // Laid out by its label already: drawn as given, at the size the label chose.
        setting.pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.m_FontSize) * text.m_FontScale * item.scale.y)), 4, 300);
    } else {
        int px = static_cast<int>(std::lround(static_cast<float>(text.m_FontSize) * item.scale.y));
        // Best fit starts from the largest size and is shrunk by the loop below.
        if (text.m_BestFit) px = static_cast<int>(static_cast<float>(text.m_MaxFontSize) * item.scale.y);
        px = std::clamp(px, 6, 300);
        // Shrinks a label that would spill out of its rect, as a best-fit label does; a wrapping
        // label that still does not fit on one line breaks into lines instead.
        const int minPx = text.m_BestFit ? std::max(6, static_cast<int>(static_cast<float>(text.m_MinFontSize) * item.scale.y)) : std::max(6, px * 2 / 3);
        // Each step takes a tenth off, rounded down, and stops at minPx. From 20 with no best fit
        // minPx is 13 and the sizes tried are 20, 18, 16, 14, 13. The rounding always loses at
        // least one pixel, so the loop ends.
        while (px > minPx && (m_Text.MeasureWidth(text.m_Text, text.m_Font, px, text.m_Bold) > r.width * 1.02f ||
                              (text.m_BestFit && static_cast<float>(px) * 1.2f > r.height)))
            px = std::max(minPx, px * 9 / 10);
        // Measured again because the loop may have stopped at minPx with the text still too wide.
        const bool wrap = text.m_Wrap && m_Text.MeasureWidth(text.m_Text, text.m_Font, px, text.m_Bold) > r.width * 1.02f;
        setting.pixelSize = px;
        setting.wrapWidth = wrap ? static_cast<int>(r.width) : 0;
    }
    Engine::Color color = text.m_Color;
    color.a *= item.alpha;
    setting.outlined = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.6f;  // light text gets a dark rim
    const TextTexture* t = m_Text.Get(text.m_Text, setting);
    if (!t || !t->fill) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const float top = screenHeight - r.y - r.height;
    // A text wider than its rect gives a negative offset here, so a centred one sticks out equally
    // on both sides.
    const float x = column == 0 ? r.x : (column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w);
    const float y = row == 0 ? top : (row == 1 ? top + (r.height - h) / 2 : top + r.height - h);
    const SDL_Color col = ToSdl(color);
    // The rim's alpha follows the text's, so both fade together.
    t->Draw(raster, x, y, col, {45, 35, 60, static_cast<uint8_t>(col.a * 0.8f)});
}

void UIRenderer::DrawJoystick(Engine::Runtime& runtime, float screenHeight, Raster& raster) {
    // While no stick is known, the counter lets one search through and then skips 30 frames, which
    // spares a search of the objects on each frame. Once a stick is held the counter is not
    // touched.
    if (!m_Stick && m_StickLookupIn-- <= 0) {
        m_Stick = Engine::RefTo(runtime.FindObjectOfType<Engine::Joystick>());
        m_StickLookupIn = 30;
    }
    const Engine::Joystick* stick = m_Stick.Get();
    if (!stick || !stick->IsActiveAndEnabled() || !stick->IsVisible()) return;
    const Engine::Vector2 base = stick->BasePosition(), handle = stick->HandlePosition();
    const float range = std::max(20.f, stick->RangePixels());
    m_Batch.Ellipse({base.x, screenHeight - base.y}, range, range, {20, 20, 30, 70}, 32);
    m_Batch.Ellipse({base.x, screenHeight - base.y}, range * 0.93f, range * 0.93f, {255, 255, 255, 60}, 32);
    // The handle's shadow lies three pixels lower and must go in before the handle, which covers
    // most of it.
    m_Batch.Ellipse({handle.x, screenHeight - handle.y + 3}, range * 0.42f, range * 0.42f, {20, 20, 30, 60}, 24);
    m_Batch.Ellipse({handle.x, screenHeight - handle.y}, range * 0.4f, range * 0.4f, {250, 250, 255, 220}, 24);
    m_Batch.Flush(raster);
}

}  // namespace Salon::Desktop
