/*
 * Works out all measures from the pixel size and two per-family tables. Glyph relies on
 * HasCharacter, which tries the font's resolved families through FamilyHas and stops at the first
 * that covers the character.
 */
#include "engine/ui/FixedFontMetrics.h"

#include <algorithm>

namespace Engine {

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

bool FixedFontMetrics::FamilyHas(const std::string& family, char32_t c) const {
    auto it = m_Coverage.find(family);
    // No entry means full coverage, while the empty list SetMissing stores matches nothing, since
    // any_of over no ranges is false.
    if (it == m_Coverage.end()) return true;
    return std::any_of(it->second.begin(), it->second.end(), [c](const Range& r) { return c >= r.first && c <= r.second; });
}

bool FixedFontMetrics::HasCharacter(const Font& font, char32_t c) {
    for (const std::string& family : font.Resolved())
        if (FamilyHas(family, c)) return true;
    return false;
}

GlyphInfo FixedFontMetrics::Glyph(const Font& font, char32_t c, int pixelSize, FontStyle) {
    GlyphInfo info;
    info.found = HasCharacter(font, c);
    // An uncovered character keeps zero advance and height.
    if (!info.found) return info;
    const float size = static_cast<float>(pixelSize);
    // At size 20 a Latin letter advances 20 * 0.5 = 10 pixels, a Hangul syllable 20.
    info.advance = size * ADVANCE * (IsWide(c) ? 2.f : 1.f);
    info.height = size * HEIGHT;
    return info;
}

float FixedFontMetrics::LineHeight(const Font&, int pixelSize, FontStyle) { return static_cast<float>(pixelSize) * LINE; }

std::vector<std::string> FixedFontMetrics::MissingFamilies(const Font& font) {
    std::vector<std::string> out;
    for (const std::string& family : font.Resolved())
        if (m_Missing.count(family)) out.push_back(family);
    return out;
}

}  // namespace Engine
