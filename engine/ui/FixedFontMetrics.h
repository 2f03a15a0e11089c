#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/FontMetrics.h"

namespace Engine {

// Measures without any face: every glyph is ADVANCE times the size wide (wide characters of
// East Asian scripts twice that) and a line LINE times the size. Which characters a family has is
// chosen: a family given ranges has only those, any other family has every character, and a
// family listed as missing has none. Headless runs and tests lay labels out with it.
class FixedFontMetrics : public FontMetrics {
public:
    static constexpr float ADVANCE = 0.5f;
    static constexpr float HEIGHT = 0.75f;
    static constexpr float LINE = 1.2f;

    using Range = std::pair<char32_t, char32_t>;  // inclusive

    void SetCoverage(const std::string& family, std::vector<Range> ranges) { m_Coverage[family] = std::move(ranges); }
    void SetMissing(const std::string& family) { m_Coverage[family] = {}; m_Missing[family] = true; }

    bool HasCharacter(const Font& font, char32_t c) override;
    GlyphInfo Glyph(const Font& font, char32_t c, int pixelSize, FontStyle style) override;
    float LineHeight(const Font& font, int pixelSize, FontStyle style) override;
    std::vector<std::string> MissingFamilies(const Font& font) override;

private:
    bool FamilyHas(const std::string& family, char32_t c) const;

    std::map<std::string, std::vector<Range>> m_Coverage;
    std::map<std::string, bool> m_Missing;
};

}  // namespace Engine
