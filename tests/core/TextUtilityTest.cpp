/*
 * Pins down how TextUtility changes letter case and how it finds right-to-left characters. Most
 * checks are tables of input and expected output, with SCOPED_TRACE naming the failing row. The
 * case functions take UTF-8 and an optional locale, while the positional and error checks for
 * direction work on UTF-16 units, where one character may take two positions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/TextUtility.h"

using Vestra::TextCaseFormat;
using Vestra::TextUtility;

namespace {

TEST(TextUtilityTest, CaseConversions) {
    struct Case {
        const char* text;
        TextCaseFormat format;
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"Hello World", TextCaseFormat::Raw, "", "Hello World"},
        {"straße déjà ψυχή Жук", TextCaseFormat::UpperCase, "", "STRAßE DÉJÀ ΨΥΧΉ ЖУК"},
        {"ÉCOLE ΨΥΧΉ ЖУК 𐐀", TextCaseFormat::LowerCase, "", "école ψυχή жук 𐐨"},
        {"istanbul IRMAK", TextCaseFormat::UpperCase, "tr-TR", "İSTANBUL IRMAK"},
        {"İSTANBUL IRMAK", TextCaseFormat::LowerCase, "tr", "istanbul ırmak"},
        {"istanbul", TextCaseFormat::UpperCase, "en-US", "ISTANBUL"},
        {"hello WORLD. this IS it.", TextCaseFormat::SentenceCase, "", "Hello world. This is it."},
        {"the QUICK brown-fox's 3rd jump", TextCaseFormat::TitleCase, "", "The Quick Brown-Fox's 3Rd Jump"},
        {"ÉLAN vital", TextCaseFormat::TitleCase, "", "Élan Vital"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextUtility::ToCase(c.text, c.format, c.locale), c.expected);
        // None of these texts has anything to unwrap, so the second function must give the same
        // result as ToCase.
        EXPECT_EQ(TextUtility::GetNonWrappedVisualStringFromBdiString(c.text, true, c.format, c.locale), c.expected);
    }
}

TEST(TextUtilityTest, SentenceCaseKeepsBlanksAndTheFinalDelimiterOnly) {
    // Outer blanks are trimmed and a final delimiter is neither added nor lost. A sentence starts
    // at the first letter after a delimiter, with or without a blank between: "a.b" gives "A.B",
    // and the three dots in "wait... WHAT" still lead to one capital.
    const std::pair<const char*, const char*> cases[] = {
        {"first ONE. second TWO", "First one. Second two"},
        {"  padded TEXT.  ", "Padded text."},
        {"no final dot", "No final dot"},
        {"ends with a dot.", "Ends with a dot."},
        {"wait... WHAT", "Wait... What"},
        {"a.b", "A.B"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextUtility::ToSentenceCase(text), expected);
    }
    // The second argument is either the delimiter, as a char32_t, or the locale, as a string.
    EXPECT_EQ(TextUtility::ToSentenceCase("one! TWO! three", U'!'), "One! Two! Three");
    EXPECT_EQ(TextUtility::ToSentenceCase("ilk. ikinci", "tr"), "İlk. İkinci");
}

TEST(TextUtilityTest, AnUnsupportedFormatFails) {
    try {
        TextUtility::ToCase("text", static_cast<TextCaseFormat>(5));
        FAIL() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Unsupported TextCaseFormat"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("format"), std::string::npos);
    }
    // A negative value is tried too, so a check of the upper bound alone would not pass.
    EXPECT_THROW(TextUtility::ToCase("text", static_cast<TextCaseFormat>(-1)), std::out_of_range);
}

TEST(TextUtilityTest, RightToLeftDetection) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"Hello, world 123", false},
        {"漢字かなカナ한국어", false},
        {"abc ש def", true},  // one Hebrew letter, in the middle
        {"שלום", true},
        {"مرحبا", true},           // Arabic (AL)
        {"ܐܒ", true},              // Syriac
        {"ދ", true},               // Thaana
        {"ߊ", true},               // NKo
        {"left\u200Fmark", true},  // the right-to-left mark
        {"\u05B0\u05B1", false},   // Hebrew points are non-spacing marks
        {"\u0660\u0661", false},   // Arabic-Indic digits are class AN
        {"\U00010900", true},      // Phoenician, beyond the basic plane
        {"\U00010B80", false},     // past the classified span
        {"\xFF\xFE", false},       // invalid UTF-8 reads as U+FFFD
    };
    for (const auto& [text, rtl] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextUtility::IsAnyCharacterRightToLeft(std::string_view(text)), rtl);
    }
}

TEST(TextUtilityTest, PositionsCountUtf16UnitsAndAPairIsOneCharacter) {
    // U+10900 is stored as D802 DD00, so the text has five units and the valid positions are 0 to
    // 4.
    const std::string text = "a\U00010900b\u05D0";  // units: a, high, low, b, alef
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(text, 0));
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(text, 1));
    EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(text, 2), std::invalid_argument) << "the second half of a pair";
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(text, 3));
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(text, 4));
    EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(text, 5), std::out_of_range);
    // An empty text answers false at whatever position is asked, before the range check that makes
    // position 5 throw above.
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(std::string(), 3));
}

TEST(TextUtilityTest, AnUnpairedSurrogateFailsWithADumpOfTheText) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    const std::u16string text =
        u"a\xD800"
        u"b";
    try {
        TextUtility::IsAnyCharacterRightToLeft(text);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // rfind with position 0 tests for a prefix, which leaves the wording of the inner
        // exception open.
        EXPECT_EQ(
            what.rfind("Exception in Right-To-Left text validation.\nOriginal string:\na\uFFFDb\nHex string dump:\n"
                       "61 D800 62\nInner exception:\n",
                       0),
            0u)
            << what;
    }
    // The alef at position 1 settles the answer before the unpaired unit at position 2 is reached.
    EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft(std::u16string(u"x\u05D0\xD800")))
        << "stops at the first right-to-left character";
}

}  // namespace
