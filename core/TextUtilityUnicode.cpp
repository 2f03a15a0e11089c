#include "core/TextUtilityUnicode.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <utility>

namespace Vestra::TextUtilityUnicode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bidirectional classes R and AL from the Unicode Character Database (14.0, DerivedBidiClass:
// unassigned code points take their block's default), merged into ranges.
constexpr std::array<std::pair<char32_t, char32_t>, 43> kRightToLeftRanges{
    {{0x05BE, 0x05BE},   {0x05C0, 0x05C0},   {0x05C3, 0x05C3},   {0x05C6, 0x05C6},   {0x05C8, 0x05FF},
     {0x0608, 0x0608},   {0x060B, 0x060B},   {0x060D, 0x060D},   {0x061B, 0x064A},   {0x066D, 0x066F},
     {0x0671, 0x06D5},   {0x06E5, 0x06E6},   {0x06EE, 0x06EF},   {0x06FA, 0x0710},   {0x0712, 0x072F},
     {0x074B, 0x07A5},   {0x07B1, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FC},   {0x07FE, 0x0815},
     {0x081A, 0x081A},   {0x0824, 0x0824},   {0x0828, 0x0828},   {0x082E, 0x0858},   {0x085C, 0x088F},
     {0x0892, 0x0897},   {0x08A0, 0x08C9},   {0x200F, 0x200F},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},
     {0xFB2A, 0xFD3D},   {0xFD50, 0xFDCE},   {0xFDF0, 0xFDFC},   {0xFE70, 0xFEFE},   {0x10800, 0x1091E},
     {0x10920, 0x10A00}, {0x10A04, 0x10A04}, {0x10A07, 0x10A0B}, {0x10A10, 0x10A37}, {0x10A3B, 0x10A3E},
     {0x10A40, 0x10AE4}, {0x10AE7, 0x10B38}, {0x10B40, 0x10B7F}}};

// Full Unicode character classes and simple case mappings; null if the system lacks the locale.
locale_t UnicodeLocale() {
    // Created on first use and kept for the life of the process; a failed attempt is remembered as
    // null and not repeated.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsCombiningMark(char32_t c) {
    // These are blocks of combining marks, which IsWordSeparator needs so that an accent stored as
    // its own code point does not split a word.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    // Written through a pointer into room made once: this runs on every label update.
    const size_t base = out.size();
    out.resize(base + text.size());
    char32_t* write = out.data() + base;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            *write++ = lead;
            ++i;
            continue;
        }
        size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        *write++ = valid ? c : kReplacement;
        i += valid ? length : 1;
    }
    out.resize(static_cast<size_t>(write - out.data()));
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    EncodeUtf8(text, out);
    return out;
}

void EncodeUtf8(std::u32string_view text, std::string& out) {
    const size_t base = out.size();
    out.resize(base + 4 * text.size());
    char* write = out.data() + base;
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            *write++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *write++ = static_cast<char>(0xC0 | (c >> 6));
            *write++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *write++ = static_cast<char>(0xE0 | (c >> 12));
            *write++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *write++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *write++ = static_cast<char>(0xF0 | (c >> 18));
            *write++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *write++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *write++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(write - out.data()));
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : DecodeUtf8(text)) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // 0x1F600 leaves 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 give D83D
            // DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            // An unpaired surrogate is replaced instead of raising an error, which lets callers
            // use this to build error messages.
            points.push_back(u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
        }
    }
    return EncodeUtf8(points);
}

bool IsRightToLeft(char32_t c) {
    // Finds the first range that starts after c, so only the one before it can contain c. This
    // needs the table sorted and without overlaps. For 0x05BF that candidate is 0x05BE to 0x05BE,
    // so the answer is false.
    auto it = std::upper_bound(kRightToLeftRanges.begin(), kRightToLeftRanges.end(), c,
                               [](char32_t v, const auto& range) { return v < range.first; });
    return it != kRightToLeftRanges.begin() && c <= std::prev(it)->second;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsLetter(char32_t c) {
    if (const locale_t l = UnicodeLocale()) return iswalpha_l(static_cast<wint_t>(c), l) != 0;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWordSeparator(char32_t c) {
    if (c == U'\'' || IsLetter(c) || IsCombiningMark(c)) return false;
    // Digits do not separate words either, so "a1b" is one word.
    if (const locale_t l = UnicodeLocale()) return iswalnum_l(static_cast<wint_t>(c), l) == 0;
    return !(c >= '0' && c <= '9');
}

bool IsTurkic(std::string_view locale) {
    // Accepts a bare two-letter language or one followed by "-" or "_", so "tr" and "tr-TR" can
    // match but "trv" cannot.
    if (locale.size() < 2 || (locale.size() > 2 && locale[2] != '-' && locale[2] != '_')) return false;
    // Setting bit 0x20 lower-cases an ASCII letter, so "TR" matches too.
    const char a = static_cast<char>(locale[0] | 0x20);
    const char b = static_cast<char>(locale[1] | 0x20);
    return (a == 't' && b == 'r') || (a == 'a' && b == 'z');
}

char32_t ToUpper(char32_t c, bool turkic) {
    // Must come before the locale lookup, which would map i to a plain I.
    if (turkic && c == U'i') return U'\u0130';
    if (const locale_t l = UnicodeLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

char32_t ToLower(char32_t c, bool turkic) {
    if (turkic && c == U'I') return U'\u0131';
    if (turkic && c == U'\u0130') return U'i';
    if (const locale_t l = UnicodeLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

}  // namespace Vestra::TextUtilityUnicode
