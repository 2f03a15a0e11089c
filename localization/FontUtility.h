#pragma once
#include <string_view>

#include "engine/ui/Font.h"

namespace Vestra::Utility {

// Which characters a font draws, measured through the running runtime's font metrics
// (Engine::UISystem::Fonts()).
class FontUtility {
public:
    // The font for texts another font cannot draw: Noto Sans Arabic, then DejaVu Sans for the
    // Latin letters it lacks, unless replaced for this run.
    static ::Engine::Font DefaultFont();
    static void SetDefaultFont(::Engine::Font font);

    // True without asking for tab, line feed, carriage return, 127, no-break space and U+2019;
    // otherwise whether some face of the font has the character. False without a runtime.
    static bool FontHasCharacter(const ::Engine::Font& font, char32_t character);
    // The font, or DefaultFont() with a warning at the first character the font lacks.
    static ::Engine::Font ValidateText(const ::Engine::Font& font, std::string_view text);
};

}  // namespace Vestra::Utility
