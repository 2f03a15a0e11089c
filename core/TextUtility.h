#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/TextCaseFormat.h"

namespace Vestra {

// Case conversion and right-to-left detection for UTF-8 texts. A locale is a language tag
// ("tr-TR", "en"); the current locale is the invariant one (empty tag). Casing maps single
// characters by Unicode's simple case mappings, with the Turkish and Azeri dotted and dotless i.
// Positions in a text count UTF-16 units, as the platform's strings do.
class TextUtility {
public:
    // Fails with std::out_of_range ("Unsupported TextCaseFormat") for a format outside 0 to 4.
    static std::string ToCase(std::string_view text, TextCaseFormat format, std::string_view locale = {});
    // Trims the text, then in each delimited piece upper-cases the first non-blank character and
    // lower-cases the rest, keeping the blanks before it; a final delimiter is kept, none added.
    static std::string ToSentenceCase(std::string_view text, std::string_view locale = {});
    static std::string ToSentenceCase(std::string_view text, char32_t delimiter, std::string_view locale = {});
    // Lower-cases the text, then upper-cases the first letter of each word.
    static std::string ToTitleCase(std::string_view text, std::string_view locale = {});
    // Only the case conversion: the text is already in visual order, so `rightToLeft` changes nothing.
    static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                              TextCaseFormat caseFormat, std::string_view locale = {});

    // Whether any character's bidirectional class is R or AL (Hebrew, Arabic, Syriac, Thaana,
    // NKo... and the right-to-left mark). Invalid UTF-8 reads as U+FFFD.
    static bool IsAnyCharacterRightToLeft(std::string_view text);
    // The same for UTF-16 text; fails with std::runtime_error for an unpaired surrogate.
    static bool IsAnyCharacterRightToLeft(std::u16string_view text);
    // Whether the character at that UTF-16 position is of class R or AL (a surrogate pair is one
    // character). False for an empty text; std::out_of_range past the end; std::invalid_argument
    // at an unpaired surrogate or the second half of a pair.
    static bool IsCharacterRAndAlCat(std::string_view text, size_t position);
    static bool IsCharacterRAndAlCat(std::u16string_view text, size_t position);
};

}  // namespace Vestra
