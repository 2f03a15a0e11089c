#pragma once
#include <string>
#include <string_view>

namespace Vestra::TextUtilityUnicode {

// Invalid UTF-8 reads as U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
// The same, appending to `out` (for callers that reuse their buffers).
void DecodeUtf8(std::string_view text, std::u32string& out);
void EncodeUtf8(std::u32string_view text, std::string& out);
std::u16string Utf8ToUtf16(std::string_view text);
// An unpaired surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Bidirectional class R or AL, for U+05BE to U+10B7F and the right-to-left mark.
bool IsRightToLeft(char32_t c);

bool IsWhiteSpace(char32_t c);  // Unicode White_Space
bool IsLetter(char32_t c);
// Ends a word for title casing: anything but letters, digits, combining marks and the apostrophe.
bool IsWordSeparator(char32_t c);

// Turkish and Azeri case the dotted and dotless i their own way.
bool IsTurkic(std::string_view locale);
char32_t ToUpper(char32_t c, bool turkic);
char32_t ToLower(char32_t c, bool turkic);

}  // namespace Vestra::TextUtilityUnicode
