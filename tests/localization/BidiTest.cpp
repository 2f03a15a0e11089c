/*
 * Checks how text in logical order becomes text in drawing order, with Arabic letters replaced by
 * their joined forms. The table test goes through the localization service in UTF-8, while the
 * other two drive BidiProcessor directly in UTF-32 to reach its options and its buffer growth.
 */
#include <gtest/gtest.h>

#include "LocalizationTestWorld.h"
#include "core/TextUtilityUnicode.h"
#include "localization/BidiProcessor.h"

namespace LocalizationTest {
namespace {

using Vestra::TextUtilityUnicode::EncodeUtf8;

struct BidiCase {
    const char* name;
    std::u32string logical;
    std::u32string visual;  // written out by hand, left to right as drawn
};

// Right-to-left mark. It is put in front of a text that starts with a right-to-left letter, so in
// visual order it lands at the right end of the first line; later lines get none.
constexpr char32_t RLM = 0x200F;

// Arabic letters and the presentation forms expected of them.
constexpr char32_t BEH = 0x0628, YEH = 0x064A, TEH = 0x062A, SEEN = 0x0633, LAM = 0x0644, ALEF = 0x0627, MEEM = 0x0645;
constexpr char32_t BEH_ISOLATED = 0xFE8F, BEH_INITIAL = 0xFE91, YEH_MEDIAL = 0xFEF4, TEH_FINAL = 0xFE96;
// Lam followed by alef is drawn as one glyph, so two letters in give one out.
constexpr char32_t SEEN_INITIAL = 0xFEB3, MEEM_ISOLATED = 0xFEE1, LAM_ALEF_ISOLATED = 0xFEFB, LAM_ALEF_FINAL = 0xFEFC;

TEST(Bidi, VisualOrderAndShaping) {
    // A worked row: BEH YEH TEH join as initial, medial and final, and reversing them puts
    // TEH_FINAL leftmost. Digits keep their own order inside the reversed line, so 1 2 stays 1 2.
    const std::vector<BidiCase> cases = {
        {"Latin unchanged", U"Hello, world (1)", U"Hello, world (1)"},
        {"Hebrew reversed behind the mark", U"\u05E9\u05DC\u05D5\u05DD", {0x05DD, 0x05D5, 0x05DC, 0x05E9, RLM}},
        {"Hebrew then Latin", U"\u05E9\u05DC\u05D5\u05DD abc", {'a', 'b', 'c', ' ', 0x05DD, 0x05D5, 0x05DC, 0x05E9, RLM}},
        {"Arabic isolated, initial, medial, final", {BEH, ' ', BEH, YEH, TEH},
         {TEH_FINAL, YEH_MEDIAL, BEH_INITIAL, ' ', BEH_ISOLATED, RLM}},
        {"lam-alef alone, its filler dropped", {LAM, ALEF}, {LAM_ALEF_ISOLATED, RLM}},
        {"lam-alef joined from the right", {SEEN, LAM, ALEF, MEEM}, {MEEM_ISOLATED, LAM_ALEF_FINAL, SEEN_INITIAL, RLM}},
        {"digits inside Arabic keep their order", {BEH, ' ', '1', '2', ' ', BEH},
         {BEH_ISOLATED, ' ', '1', '2', ' ', BEH_ISOLATED, RLM}},
        {"brackets mirrored, no mark before a bracket", {'(', BEH, ')'}, {'(', BEH_ISOLATED, ')'}},
        {"two lines in order", {BEH, '\n', BEH, YEH, TEH}, {BEH_ISOLATED, RLM, '\n', TEH_FINAL, YEH_MEDIAL, BEH_INITIAL}},
        {"each line break kept", {BEH, '\r', '\n', BEH, '\r', BEH},
         {BEH_ISOLATED, RLM, '\r', '\n', BEH_ISOLATED, '\r', BEH_ISOLATED}},
        {"a Latin word first on a later line keeps the text's direction", {BEH, '\n', 'a', 'b', ' ', BEH},
         {BEH_ISOLATED, RLM, '\n', BEH_ISOLATED, ' ', 'a', 'b'}},
        {"empty", U"", U""},
    };
    LocalizationWorld world;
    for (const BidiCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.Service().ApplyBiDi(EncodeUtf8(c.logical)), EncodeUtf8(c.visual));
    }
}

TEST(Bidi, OptionsTurnShapingAndMirroringOff) {
    Vestra::Localization::BidiProcessor bidi({.shaping = false, .mirroring = false});
    std::u32string out;
    // The order is still reversed, but the letters stay unjoined and each bracket keeps its shape,
    // so '(' ends up at the right end. No mark is added, as the text starts with a bracket.
    bidi.Apply(std::u32string{'(', LAM, ALEF, ')'}, out);
    EXPECT_EQ(out, (std::u32string{')', ALEF, LAM, '('}));
}

TEST(Bidi, LongTextsGrowTheBuffers) {
    Vestra::Localization::BidiProcessor bidi;
    // Three times the prepared length cannot fit the initial buffers. BEH forms no ligature with
    // itself, so the output is exactly one longer than the input, for the mark.
    const std::u32string logical(3 * Vestra::Localization::BidiProcessor::PREPARED_LENGTH, BEH);
    std::u32string out;
    bidi.Apply(logical, out);
    ASSERT_EQ(out.size(), logical.size() + 1);
    EXPECT_EQ(out.back(), RLM);
    EXPECT_EQ(out.front(), 0xFE90);  // the last letter, final form, drawn leftmost
}

}  // namespace
}  // namespace LocalizationTest
