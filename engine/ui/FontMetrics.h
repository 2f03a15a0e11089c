#pragma once
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace Engine {

// How text is measured, for laying labels out before they are drawn. The window front-end
// measures the faces it draws with; headless runs and tests use FixedFontMetrics. Sizes are
// pixels at the label's size. Main thread only.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Whether some face of the font has a glyph for the character.
    virtual bool HasCharacter(const Font& font, char32_t c) = 0;
    virtual GlyphInfo Glyph(const Font& font, char32_t c, int pixelSize, FontStyle style) = 0;
    // Baseline to baseline at the size.
    virtual float LineHeight(const Font& font, int pixelSize, FontStyle style) = 0;
    // Outline faces scale to any size; a bitmap font has one size of its own.
    virtual bool IsDynamic(const Font&) { return true; }
    virtual int NativeSize(const Font&) { return 0; }
    // Families of the font that are not on this machine, each with what to install
    // ("Noto Sans Arabic (Debian package fonts-noto-core)").
    virtual std::vector<std::string> MissingFamilies(const Font& font) = 0;
};

}  // namespace Engine
