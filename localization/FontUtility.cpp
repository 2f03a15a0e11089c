/*
 * Checks whether a font can draw a text and picks a substitute when it cannot. ValidateText asks
 * FontHasCharacter about the decoded characters in turn and falls back to DefaultFont, whose
 * answer SetDefaultFont can replace through state held per run.
 */
#include "localization/FontUtility.h"

#include <optional>

#include "core/TextUtilityUnicode.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"
#include "logging/Log.h"

namespace Vestra::Utility {

namespace {

struct Replaced {
    std::optional<::Engine::Font> font;
};

}  // namespace

::Engine::Font FontUtility::DefaultFont() {
    if (Replaced* replaced = ::Engine::CurrentPerRun<Replaced>(); replaced && replaced->font) return *replaced->font;
    return ::Engine::Font({"Noto Sans Arabic", "DejaVu Sans"});
}

void FontUtility::SetDefaultFont(::Engine::Font font) {
    // Without a per-run record there is nowhere to keep the font, and the call does nothing.
    if (Replaced* replaced = ::Engine::CurrentPerRun<Replaced>()) replaced->font = std::move(font);
}

bool FontUtility::FontHasCharacter(const ::Engine::Font& font, char32_t character) {
    switch (character) {
        case 9: case 10: case 13: case 127: case 160: case 8217: return true;
        default: break;
    }
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    ::Engine::UISystem* ui = runtime ? runtime->GetSystem<::Engine::UISystem>() : nullptr;
    return ui && ui->Fonts().HasCharacter(font, character);
}

::Engine::Font FontUtility::ValidateText(const ::Engine::Font& font, std::string_view text) {
    for (char32_t c : TextUtilityUnicode::DecodeUtf8(text)) {
        // Surrogate code points are not characters of their own, so the font is not asked about
        // them.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (!FontHasCharacter(font, c)) {
            const std::string shown = TextUtilityUnicode::EncodeUtf8(std::u32string_view(&c, 1));
            const std::string whole(text);
            Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", shown, static_cast<uint32_t>(c), whole);
            // The first missing character settles it; the substitute itself is not checked.
            // Without a runtime, the first character outside FontHasCharacter's fixed list ends
            // here.
            return DefaultFont();
        }
    }
    return font;
}

}  // namespace Vestra::Utility
