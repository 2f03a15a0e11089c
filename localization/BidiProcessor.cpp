/*
 * Turns logical-order text into the order it is drawn in, with FriBidi working on reused member
 * buffers. Apply finds one direction for the whole text, then hands its lines to ReorderLine,
 * which calls ShapeRange and emits the result; Shape uses ShapeRange alone. ShapeRange leaves its
 * characters in m_Visual and the resolved direction in m_BaseDirection, and ReorderLine reads both
 * afterwards. The type, bracket, level and joining buffers are indexed from the start of the text,
 * whereas m_Visual, m_Map and m_Filler start at zero for the current line.
 */
#include "localization/BidiProcessor.h"

#include "core/TextUtilityUnicode.h"

namespace Vestra::Localization {

namespace {

FriBidiChar* Chars(std::u32string& text) { return reinterpret_cast<FriBidiChar*>(text.data()); }

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

}  // namespace

BidiProcessor::BidiProcessor(BidiOptions options) : m_Options(std::move(options)) { Prepare(PREPARED_LENGTH); }

// The size of m_Types speaks for all the vectors, which grow together and never shrink. They are
// resized, not reserved, because FriBidi writes into them through data().
void BidiProcessor::Prepare(size_t length) {
    if (m_Types.size() >= length) return;
    m_Logical.reserve(length);
    m_Visual.reserve(length);
    m_Decoded.reserve(length);
    m_Result.reserve(length);
    m_Types.resize(length);
    m_Brackets.resize(length);
    m_Levels.resize(length);
    m_Joining.resize(length);
    m_Map.resize(length);
    m_Filler.resize(length);
}

std::string BidiProcessor::Apply(std::string_view text) {
    m_Decoded.clear();
    TextUtilityUnicode::DecodeUtf8(text, m_Decoded);
    Apply(m_Decoded, m_Result);
    std::string out;
    out.reserve(text.size() + 3);
    TextUtilityUnicode::EncodeUtf8(m_Result, out);
    return out;
}

void BidiProcessor::Apply(std::u32string_view text, std::u32string& out) {
    out.clear();
    m_Logical.clear();
    if (!text.empty()) {
        // The mark becomes part of the text, so it counts in n and is reordered with the first
        // line.
        const FriBidiCharType first = fribidi_get_bidi_type(text.front());
        if (first == FRIBIDI_TYPE_RTL || first == FRIBIDI_TYPE_AL) m_Logical.push_back(RIGHT_TO_LEFT_MARK);
    }
    m_Logical.append(text);
    const size_t n = m_Logical.size();
    if (n == 0) return;
    // `text` may be a view of m_Decoded, which Prepare can reallocate, so it is copied into
    // m_Logical first and not read again.
    Prepare(n);

    fribidi_get_bidi_types(Chars(m_Logical), static_cast<FriBidiStrIndex>(n), m_Types.data());
    // The whole text's direction holds for every line: a right-to-left label whose second line
    // starts with a number or a Latin word still reads from the right.
    const FriBidiParType direction = fribidi_get_par_direction(m_Types.data(), static_cast<FriBidiStrIndex>(n));
    size_t begin = 0;
    while (begin <= n) {
        size_t end = begin;
        while (end < n && !IsLineBreak(m_Logical[end])) ++end;
        ReorderLine(begin, end, direction, out);
        if (end >= n) break;
        size_t next = end + 1;
        if (m_Logical[end] == U'\r' && next < n && m_Logical[next] == U'\n') ++next;
        out.append(m_Logical, end, next - end);
        begin = next;
    }
}

void BidiProcessor::ShapeRange(size_t begin, size_t length, FriBidiParType direction) {
    const auto len = static_cast<FriBidiStrIndex>(length);
    fribidi_get_bracket_types(Chars(m_Logical) + begin, len, m_Types.data() + begin, m_Brackets.data() + begin);
    FriBidiParType base = direction;
    if (!fribidi_get_par_embedding_levels_ex(m_Types.data() + begin, m_Brackets.data() + begin, len, &base,
                                              m_Levels.data() + begin)) {
        // FriBidi failed (out of memory): the line stays in logical order, unshaped.
        for (size_t i = 0; i < length; ++i) m_Levels[begin + i] = 0;
        m_Visual.assign(m_Logical, begin, length);
        return;
    }
    // Shaping changes this copy, so m_Logical keeps the characters ReorderLine compares against.
    m_Visual.assign(m_Logical, begin, length);
    FriBidiFlags flags = 0;
    if (m_Options.mirroring) flags |= FRIBIDI_FLAG_SHAPE_MIRRORING;
    FriBidiArabicProp* joining = nullptr;
    if (m_Options.shaping) {
        flags |= FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA;
        joining = m_Joining.data() + begin;
        fribidi_get_joining_types(Chars(m_Logical) + begin, len, joining);
        fribidi_join_arabic(m_Types.data() + begin, len, m_Levels.data() + begin, joining);
    }
    if (flags) fribidi_shape(flags, m_Levels.data() + begin, len, joining, Chars(m_Visual));
    m_BaseDirection = base;
}

void BidiProcessor::ReorderLine(size_t begin, size_t end, FriBidiParType direction, std::u32string& out) {
    const size_t length = end - begin;
    if (length == 0) return;
    // Set beforehand because ShapeRange returns without setting it when FriBidi fails.
    m_BaseDirection = direction;
    ShapeRange(begin, length, direction);
    for (size_t i = 0; i < length; ++i) {
        // A U+FEFF that shaping put in is a filler; one already in the text stays. This must be
        // noted before the reordering moves m_Visual.
        m_Filler[i] = m_Visual[i] == ZERO_WIDTH_NO_BREAK_SPACE && m_Logical[begin + i] != ZERO_WIDTH_NO_BREAK_SPACE;
        m_Map[i] = static_cast<FriBidiStrIndex>(i);
    }
    // m_Map moves along with the characters: for a right-to-left line of three letters, 0, 1, 2
    // becomes 2, 1, 0, so m_Map[v] leads to the filler flag of the character now at v. A result of
    // zero means failure, and positions are then taken as unmoved.
    const bool reordered = fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, m_Types.data() + begin,
                                                static_cast<FriBidiStrIndex>(length), 0, m_BaseDirection,
                                                m_Levels.data() + begin, Chars(m_Visual), m_Map.data()) != 0;
    for (size_t v = 0; v < length; ++v) {
        const size_t logical = reordered ? static_cast<size_t>(m_Map[v]) : v;
        if (!m_Filler[logical]) out.push_back(m_Visual[v]);
    }
}

void BidiProcessor::Shape(std::u32string_view text, std::u32string& out) {
    out.assign(text);
    if (!m_Options.shaping || text.empty()) return;
    // No mark is added and fillers are kept, so the result has as many code points as `text`.
    m_Logical.assign(text);
    const size_t n = m_Logical.size();
    Prepare(n);
    fribidi_get_bidi_types(Chars(m_Logical), static_cast<FriBidiStrIndex>(n), m_Types.data());
    const FriBidiParType direction = fribidi_get_par_direction(m_Types.data(), static_cast<FriBidiStrIndex>(n));
    const bool mirroring = m_Options.mirroring;
    m_Options.mirroring = false;  // only the letters' forms are wanted here
    ShapeRange(0, n, direction);
    m_Options.mirroring = mirroring;
    out.assign(m_Visual);
}

}  // namespace Vestra::Localization
