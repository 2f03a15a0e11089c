#pragma once
#include <fribidi/fribidi.h>

#include <string>
#include <string_view>
#include <vector>

#include "localization/BidiOptions.h"

namespace Vestra::Localization {

// Logical order to visual order through FriBidi (UAX #9), with Arabic shaping. Each line of a
// text is reordered on its own, in the direction of the whole text, so lines keep their order.
// The working buffers are made once and reused; a text longer than they hold grows them.
// One text at a time (main thread).
class BidiProcessor {
public:
    static constexpr char32_t RIGHT_TO_LEFT_MARK = 0x200F;
    static constexpr char32_t ZERO_WIDTH_NO_BREAK_SPACE = 0xFEFF;
    static constexpr size_t PREPARED_LENGTH = 1024;  // code points the buffers hold from the start

    explicit BidiProcessor(BidiOptions options = {});

    void SetOptions(BidiOptions options) { m_Options = std::move(options); }
    const BidiOptions& Options() const { return m_Options; }
    // Makes the buffers ready for texts of up to `length` code points.
    void Prepare(size_t length);

    // The visual text: U+200F in front when the first character is of class R or AL, then each
    // line reordered (lines end at "\r\n", "\n" or "\r", which are kept), with Arabic shaped and
    // the fillers FriBidi leaves after a lam-alef ligature dropped.
    std::string Apply(std::string_view text);
    // The same on code points; `out` is replaced.
    void Apply(std::u32string_view text, std::u32string& out);
    // The presentation forms of a logical text as FriBidi would draw them, in logical order,
    // one per character (a lam-alef ligature's second half is U+FEFF). The text itself when
    // shaping is off.
    void Shape(std::u32string_view text, std::u32string& out);

private:
    void ReorderLine(size_t begin, size_t end, FriBidiParType direction, std::u32string& out);
    void ShapeRange(size_t begin, size_t length, FriBidiParType direction);

    BidiOptions m_Options;
    FriBidiParType m_BaseDirection = FRIBIDI_PAR_ON;  // the line's, as FriBidi resolved it
    std::u32string m_Logical;  // the text with its mark, then each line's shaped characters
    std::vector<FriBidiCharType> m_Types;
    std::vector<FriBidiBracketType> m_Brackets;
    std::vector<FriBidiLevel> m_Levels;
    std::vector<FriBidiArabicProp> m_Joining;
    std::vector<FriBidiStrIndex> m_Map;
    std::vector<char> m_Filler;  // per logical position: a lam-alef filler to drop
    std::u32string m_Visual;
    std::u32string m_Decoded;
    std::u32string m_Result;
};

}  // namespace Vestra::Localization
