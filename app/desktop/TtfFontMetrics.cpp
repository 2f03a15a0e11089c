/*
 * Answers the UI system's text measuring from the same FontFaces the drawing side uses: one shared
 * object is handed to the metrics and back to the caller. A query picks a face from the font's
 * chain first, then reads that face's figures at the pixel size.
 */
#include "app/desktop/TtfFontMetrics.h"

#include <algorithm>

#include "app/desktop/FontFaces.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"

namespace Salon::Desktop {

TtfFontMetrics::TtfFontMetrics(std::shared_ptr<FontFaces> faces) : m_Faces(std::move(faces)) {}

std::shared_ptr<FontFaces> TtfFontMetrics::Install(Engine::Runtime& runtime) {
    auto* ui = runtime.GetSystem<Engine::UISystem>();
    if (!ui) return nullptr;
    auto faces = std::make_shared<FontFaces>();
    ui->SetFontMetrics(std::make_shared<TtfFontMetrics>(faces));
    return faces;
}

// Null without a UI system, and also when the metrics installed there are of another class, which
// the cast tells.
std::shared_ptr<FontFaces> TtfFontMetrics::FacesOf(Engine::Runtime& runtime) {
    auto* ui = runtime.GetSystem<Engine::UISystem>();
    const auto* metrics = ui ? dynamic_cast<const TtfFontMetrics*>(&ui->Fonts()) : nullptr;
    return metrics ? metrics->m_Faces : nullptr;
}

bool TtfFontMetrics::HasCharacter(const Engine::Font& font, char32_t c) {
    // Invisible characters count as present, in step with Glyph, so no face has to carry them.
    if (FontFaces::IsInvisible(c)) return true;
    const auto& chain = m_Faces->Chain(font, Engine::FontStyle::Normal);
    return std::any_of(chain.begin(), chain.end(), [&](int face) { return m_Faces->Has(face, c); });
}

Engine::GlyphInfo TtfFontMetrics::Glyph(const Engine::Font& font, char32_t c, int pixelSize, Engine::FontStyle style) {
    Engine::GlyphInfo info;
    if (FontFaces::IsInvisible(c)) {
        info.found = true;  // never drawn, so no face needs it
        return info;
    }
    const int face = m_Faces->FaceFor(m_Faces->Chain(font, style), c);
    if (face < 0 || pixelSize <= 0) return info;
    // Found and the measures are set independently: a box can be missing for a character that was
    // found, which leaves advance and height at their defaults.
    info.found = m_Faces->Has(face, c);
    const FontFaces::GlyphBox& box = m_Faces->Metrics(face, pixelSize, c);
    if (box.ok) {
        info.advance = static_cast<float>(box.advance);
        info.height = static_cast<float>(box.maxY - box.minY);
    }
    return info;
}

float TtfFontMetrics::LineHeight(const Engine::Font& font, int pixelSize, Engine::FontStyle style) {
    const auto& chain = m_Faces->Chain(font, style);
    TTF_Font* ttf = chain.empty() ? nullptr : m_Faces->Sized(chain.front(), pixelSize);
    return ttf ? static_cast<float>(TTF_FontLineSkip(ttf)) : 0.f;
}

std::vector<std::string> TtfFontMetrics::MissingFamilies(const Engine::Font& font) { return m_Faces->Missing(font); }

}  // namespace Salon::Desktop
