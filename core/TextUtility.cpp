/*
 * Changes the case of UTF-8 text and detects right-to-left characters. The casing methods decode
 * to UTF-32, so that one element is one code point, map the elements and encode the result again;
 * ToCase only picks which of them runs. The right-to-left checks on UTF-16 go through CodePointAt,
 * which throws on unpaired surrogates, whereas the UTF-8 decoder replaces bad input with U+FFFD.
 * No state is kept between calls here.
 */
#include "core/TextUtility.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "core/TextUtilityUnicode.h"

namespace Vestra {

namespace U = TextUtilityUnicode;

namespace {

std::u32string Mapped(std::u32string text, bool upper, bool turkic) {
    // Each code point maps to exactly one other, so the length in code points stays the same.
    for (char32_t& c : text) c = upper ? U::ToUpper(c, turkic) : U::ToLower(c, turkic);
    return text;
}

std::string Cased(std::string_view text, bool upper, std::string_view locale) {
    return U::EncodeUtf8(Mapped(U::DecodeUtf8(text), upper, U::IsTurkic(locale)));
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The character at a UTF-16 position and how many units it takes.
std::pair<char32_t, size_t> CodePointAt(std::u16string_view text, size_t position) {
    if (position >= text.size())
        throw std::out_of_range("position " + std::to_string(position) + " is past the text's " +
                                std::to_string(text.size()) + " UTF-16 units");
    const char16_t u = text[position];
    if (IsLowSurrogate(u))
        throw std::invalid_argument("Found a low surrogate without its high surrogate at position " +
                                    std::to_string(position));
    if (!IsHighSurrogate(u)) return {u, 1};
    if (position + 1 >= text.size() || !IsLowSurrogate(text[position + 1]))
        throw std::invalid_argument("Found a high surrogate without its low surrogate at position " +
                                    std::to_string(position));
    // Each half carries ten bits above an offset of 0x10000: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    return {0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[position + 1] - 0xDC00), 2};
}

// Units are written in hex without padding, so "A" followed by a lone D83D gives "41 D83D".
std::string HexDump(std::u16string_view text) {
    std::string dump;
    for (char16_t u : text) {
        if (!dump.empty()) dump.push_back(' ');
        dump += fmt::format("{:X}", static_cast<unsigned>(u));
    }
    return dump;
}

}  // namespace

std::string TextUtility::ToCase(std::string_view text, TextCaseFormat format, std::string_view locale) {
    switch (format) {
        case TextCaseFormat::Raw:
            return std::string(text);
        case TextCaseFormat::UpperCase:
            return Cased(text, true, locale);
        case TextCaseFormat::LowerCase:
            return Cased(text, false, locale);
        case TextCaseFormat::SentenceCase:
            return ToSentenceCase(text, U'.', locale);
        case TextCaseFormat::TitleCase:
            return ToTitleCase(text, locale);
    }
    // Reached when an integer outside the enumerators was cast to the enum.
    throw std::out_of_range("Unsupported TextCaseFormat (parameter 'format', value " +
                            std::to_string(static_cast<int32_t>(format)) + ")");
}

std::string TextUtility::ToSentenceCase(std::string_view text, std::string_view locale) {
    return ToSentenceCase(text, U'.', locale);
}

std::string TextUtility::ToSentenceCase(std::string_view text, char32_t delimiter, std::string_view locale) {
    if (text.empty()) return {};
    // The views taken below point into this string, so it has to outlive them.
    const std::u32string all = U::DecodeUtf8(text);
    size_t begin = 0;
    size_t end = all.size();
    while (begin < end && U::IsWhiteSpace(all[begin])) ++begin;
    while (end > begin && U::IsWhiteSpace(all[end - 1])) --end;
    if (begin == end) return {};
    const std::u32string_view trimmed(all.data() + begin, end - begin);
    // Splitting a text that ends in the delimiter yields an empty last piece. It is dropped below,
    // and this flag makes the loop write the delimiter back after the last real piece.
    const bool endsWithDelimiter = trimmed.back() == delimiter;

    std::vector<std::u32string_view> pieces;
    for (size_t start = 0;;) {
        const size_t at = trimmed.find(delimiter, start);
        pieces.push_back(
            trimmed.substr(start, at == std::u32string_view::npos ? std::u32string_view::npos : at - start));
        if (at == std::u32string_view::npos) break;
        start = at + 1;
    }
    if (endsWithDelimiter) pieces.pop_back();

    const bool turkic = U::IsTurkic(locale);
    std::u32string out;
    out.reserve(trimmed.size());
    // "hELLO. wORLD." is split into "hELLO" and " wORLD" and comes out as "Hello. World.". In "a.
    // .b" the middle piece is blank and loses its space, giving "A..B".
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::u32string_view piece = pieces[i];
        size_t first = 0;
        while (first < piece.size() && U::IsWhiteSpace(piece[first])) ++first;
        if (first < piece.size()) {  // a blank piece adds no text, only its delimiter
            out.append(piece.substr(0, first));
            // The first non-blank character need not be a letter: in "3D model" the digit takes
            // this place, so the result is "3d model".
            out.push_back(U::ToUpper(piece[first], turkic));
            out += Mapped(std::u32string(piece.substr(first + 1)), false, turkic);
        }
        if (i + 1 < pieces.size() || endsWithDelimiter) out.push_back(delimiter);
    }
    return U::EncodeUtf8(out);
}

std::string TextUtility::ToTitleCase(std::string_view text, std::string_view locale) {
    std::u32string lowered = Mapped(U::DecodeUtf8(text), false, U::IsTurkic(locale));
    // Title casing itself follows the current (invariant) locale.
    for (size_t i = 0; i < lowered.size();) {
        // Digits and punctuation before a word are passed over, so "3d model" becomes "3D Model",
        // unlike in sentence case.
        if (!U::IsLetter(lowered[i])) {
            ++i;
            continue;
        }
        // Lower-casing above follows the given locale but this step does not: "istanbul" under
        // "tr" starts with a plain I, not a dotted one.
        lowered[i] = U::ToUpper(lowered[i], false);
        // Skips the rest of the word. An apostrophe is no separator, so "don't" becomes "Don't"
        // and not "Don'T".
        for (++i; i < lowered.size() && !U::IsWordSeparator(lowered[i]);) ++i;
    }
    return U::EncodeUtf8(lowered);
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool /*rightToLeft*/,
                                                                TextCaseFormat caseFormat, std::string_view locale) {
    return ToCase(text, caseFormat, locale);
}

bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
    if (text.empty()) return false;
    for (char32_t c : U::DecodeUtf8(text))
        if (U::IsRightToLeft(c)) return true;
    return false;
}

bool TextUtility::IsAnyCharacterRightToLeft(std::u16string_view text) {
    if (text.empty()) return false;
    try {
        for (size_t i = 0; i < text.size();) {
            const auto [c, units] = CodePointAt(text, i);
            if (U::IsRightToLeft(c)) return true;
            // Stepping by the units used keeps the loop off the second half of a valid pair, which
            // CodePointAt would refuse.
            i += units;
        }
        return false;
    } catch (const std::exception& e) {
        // The conversion to UTF-8 shows a broken surrogate as U+FFFD, so the hex dump is what
        // reveals the actual unit.
        throw std::runtime_error("Exception in Right-To-Left text validation.\nOriginal string:\n" +
                                 U::Utf16ToUtf8(text) + "\nHex string dump:\n" + HexDump(text) +
                                 "\nInner exception:\n" + e.what());
    }
}

bool TextUtility::IsCharacterRAndAlCat(std::string_view text, size_t position) {
    if (text.empty()) return false;
    // Converting first makes the position count UTF-16 units, not bytes. The converted text has no
    // unpaired surrogates, so only a position on the second half of a pair is refused as a
    // surrogate.
    return IsCharacterRAndAlCat(U::Utf8ToUtf16(text), position);
}

bool TextUtility::IsCharacterRAndAlCat(std::u16string_view text, size_t position) {
    if (text.empty()) return false;
    return U::IsRightToLeft(CodePointAt(text, position).first);
}

}  // namespace Vestra
