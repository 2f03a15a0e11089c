#pragma once
#include <string>
#include <vector>

namespace Engine {

// A font as the face families it draws with, tried in order for each character: the first
// family that has a glyph draws it, so a text is drawn in runs of one face each. An empty list is
// the UI font (UI_FAMILY). The first family names the font.
struct Font {
    static constexpr const char* UI_FAMILY = "DejaVu Sans";

    std::vector<std::string> families;

    Font() = default;
    explicit Font(std::vector<std::string> list) : families(std::move(list)) {}

    static Font UI() { return Font({UI_FAMILY}); }
    // The families actually used: the UI font for an empty list.
    std::vector<std::string> Resolved() const { return families.empty() ? std::vector<std::string>{UI_FAMILY} : families; }
    std::string Name() const { return families.empty() ? UI_FAMILY : families.front(); }

    bool operator==(const Font& other) const { return Resolved() == other.Resolved(); }
};

enum class FontStyle { Normal, Bold };

// One character's measures at a pixel size, from the first face of the font that has it.
struct GlyphInfo {
    bool found = false;  // no face of the font has the character
    float advance = 0;   // pixels
    float height = 0;    // the glyph's height above and below the baseline, pixels
};

}  // namespace Engine
