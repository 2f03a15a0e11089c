/*
 * Checks how a label controller turns a key or a literal into what its text element shows:
 * translated, filled in with parameters, cased, drawn in a font that can show it, wrapped and
 * scaled into its box, and reordered for a right-to-left language. A test builds a LabelWorld,
 * ties a controller to one of its elements through Bound and compares the element's public fields.
 * No frame is stepped: with the framework running, setting a key or literal lays the text out at
 * once, so translations are handed to the service beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/LocalizedLabelController.h"
#include "localization/TextLabel.h"
#include "tests/localization/LabelTestWorld.h"

namespace {

using Engine::LogLevel;
using Fixtures::LogCapture;
using LabelTest::LabelWorld;
using Vestra::TextCaseFormat;
using Vestra::Localization::TextLabel;
using Vestra::Localization::WrapMode;
using Vestra::Localization::Internal::LocalizedLabelController;

// The replacement expected in m_Font when the element's own font, Font::UI() in these tests, is
// turned down.
const Engine::Font kDefaultFont({"Noto Sans Arabic", "DejaVu Sans"});
constexpr const char* kEight = "one two three four five six seven eight";  // 390 pixels on one line

// A controller bound to a text element of the world.
struct Bound {
    // The label is built from the text reference, so text has to stay declared before it;
    // Initialize runs in the body, once all members exist. The element belongs to the world, so
    // the world must be declared before a Bound and outlive it.
    Bound(LabelWorld& world, Engine::Vector2 box) : text(world.AddText(box)), label(text) { controller.Initialize(label); }

    Engine::Text& text;
    TextLabel label;
    LocalizedLabelController controller;
};

// Counts matches that do not overlap, since the search resumes behind the last one. The part must
// not be empty: the position would then never move on.
size_t Count(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(LocalizedLabelController, FitsWrapsAndShrinksIntoItsBox) {
    struct Case {
        const char* name;
        const char* text;
        Engine::Vector2 box;
        WrapMode mode;
        // 0 sets no limit: in the same 120 pixel box the text takes four lines with 0 and stops at
        // two with 2.
        int maxWrapLines;
        const char* shown;
        float scale;
        // The size of the wrapped text before scaling, so it may exceed the box, as 330 by 50 does
        // in a box of 200 by 30.
        Engine::Vector2 preferred;
    };
    // Sizes follow from 10 pixels a character and 25 a line. With two lines allowed in 120 pixels,
    // "five six seven eight" is 200 wide, giving 120 / 200 = 0.6. In the 200 by 30 box two lines
    // are 50 high, so no two-line break can pass 30 / 50 = 0.6. Breaking before "eight" already
    // reaches that, as its width would allow 200 / 330 = 0.606, and the later, more even break
    // only equals it.
    const Case cases[] = {
        {"fits: unchanged at scale 1", "Hello world", {200, 100}, WrapMode::Allowed, 0, "Hello world", 1, {110, 25}},
        {"its own lines are kept", "Hello\nworld", {200, 100}, WrapMode::Allowed, 0, "Hello\nworld", 1, {50, 50}},
        {"twice too wide: broken until it fits", kEight, {200, 100}, WrapMode::Allowed, 0,
         "one two three four\nfive six seven eight", 1, {200, 50}},
        {"a third line would pass maxWrapLines", kEight, {120, 200}, WrapMode::Allowed, 2,
         "one two three four\nfive six seven eight", 0.6f, {200, 50}},
        {"without the limit it takes four lines", kEight, {120, 200}, WrapMode::Allowed, 0,
         "one two\nthree four\nfive six\nseven eight", 1, {110, 100}},
        {"NotAllowed: only scaled down", kEight, {200, 100}, WrapMode::NotAllowed, 0, kEight, 200.f / 390.f, {390, 25}},
        {"no better fit later: the first of equals", kEight, {200, 30}, WrapMode::Allowed, 0,
         "one two three four five six seven\neight", 0.6f, {330, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelWorld world;
        Bound bound(world, c.box);
        // The mode and the limit are set before the text, so the one layout made by
        // SetNonLocalizedText already uses them.
        bound.controller.SetWrapMode(c.mode);
        bound.controller.SetMaxWrapLines(c.maxWrapLines);
        bound.controller.SetNonLocalizedText(c.text);
        EXPECT_EQ(bound.text.m_Text, c.shown);
        EXPECT_FLOAT_EQ(bound.text.m_FontScale, c.scale);
        EXPECT_TRUE(bound.text.m_Fitted);
        EXPECT_FLOAT_EQ(bound.controller.PreferredWidth(), c.preferred.x);
        EXPECT_FLOAT_EQ(bound.controller.PreferredHeight(), c.preferred.y);
        EXPECT_FALSE(bound.controller.IsDirty());
    }
}

TEST(LocalizedLabelController, CasesTextWithTheActiveLanguagesLocale) {
    struct Case {
        const char* language;
        const char* shown;
    };
    // The same lower-case text tells the locales apart: Turkish raises the dotted i to a dotted İ,
    // English to a plain I.
    for (const Case& c : {Case{"English", "ISTANBUL IYI"}, Case{"Turkish", "İSTANBUL İYİ"}}) {
        SCOPED_TRACE(c.language);
        LabelWorld world;
        world.Service().texts = {{"English", {{"city", "istanbul iyi"}}}, {"Turkish", {{"city", "istanbul iyi"}}}};
        world.Service().SetActiveLanguage(c.language);
        Bound bound(world, {400, 100});
        bound.controller.SetCaseFormat(TextCaseFormat::UpperCase);
        bound.controller.SetText("city");
        EXPECT_EQ(bound.text.m_Text, c.shown);
    }
}

TEST(LocalizedLabelController, ReplacesAFontThatCannotDrawTheLanguageAndRestoresIt) {
    LabelWorld world;
    world.Service().texts = {{"English", {{"greeting", "Hello"}}},
                             {"Arabic", {{"greeting", "مرحبا"}}},
                             {"Turkish", {{"greeting", "Merhaba"}}}};
    // Makes the element's own font fail for Turkish too, so that the last step below has a swap to
    // show.
    world.Service().unsupported["DejaVu Sans"] = {"Turkish"};
    Bound bound(world, {400, 100});
    int fontChanges = 0;
    auto changed = bound.label.FontChanged.Subscribe([&] { ++fontChanges; });
    bound.controller.SetText("greeting");
    EXPECT_EQ(bound.text.m_Font, Engine::Font::UI());
    EXPECT_FALSE(bound.controller.UsingReplacementFont());

    struct Step {
        const char* language;
        Engine::Font font;
        bool replaced;
    };
    // English stands between the two swaps to show that the element's font comes back, and that a
    // second replacement still starts from the same initial font.
    for (const Step& step : {Step{"Arabic", kDefaultFont, true}, Step{"English", Engine::Font::UI(), false},
                             Step{"Turkish", kDefaultFont, true}}) {
        SCOPED_TRACE(step.language);
        world.Service().SetActiveLanguage(step.language);
        EXPECT_EQ(bound.text.m_Font, step.font);
        EXPECT_EQ(bound.controller.UsingReplacementFont(), step.replaced);
        EXPECT_EQ(bound.controller.InitialFont(), Engine::Font::UI());
    }
    // One event for each swap: Arabic in, English back, Turkish in. The subscription precedes the
    // first SetText, so the total also shows that keeping the font raises no event.
    EXPECT_EQ(fontChanges, 3);
}

TEST(LocalizedLabelController, ALiteralTextIsCheckedAgainstTheInitialFontItself) {
    LabelWorld world;
    LogCapture log;
    Bound bound(world, {400, 100});
    // With this off, the characters of the literal decide and not the active language: the Chinese
    // ones force the replacement, and the plain "Hi" further down lifts it again.
    bound.controller.SetUseLanguageFontForNonLocalized(false);
    bound.controller.SetNonLocalizedText("Hi 你好");
    EXPECT_EQ(bound.text.m_Font, kDefaultFont);
    EXPECT_TRUE(bound.controller.UsingReplacementFont());
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"Unsupported character"}));
    bound.controller.SetNonLocalizedText("Hi");
    EXPECT_EQ(bound.text.m_Font, Engine::Font::UI());
}

// In the 80 pixel box "你好，世" would fit exactly at 20 pixels a character, yet the break comes after
// the comma: "世界" stays whole and the comma does not start a line.
TEST(LocalizedLabelController, KeepsTheFullwidthCommaWithItsWord) {
    struct Case {
        Engine::Vector2 box;
        const char* shown;
    };
    // "你好，" is 60 pixels, "世界" 40.
    for (const Case& c : {Case{{400, 100}, "你好，世界"}, Case{{80, 100}, "你好，\n世界"}}) {
        SCOPED_TRACE(c.shown);
        LabelWorld world;
        world.Service().texts = {{"ChineseSimplified", {{"hello", "你好，世界"}}}};
        world.Service().SetActiveLanguage("ChineseSimplified");
        Bound bound(world, c.box);
        bound.controller.SetText("hello");
        EXPECT_EQ(bound.text.m_Text, c.shown);
        EXPECT_FLOAT_EQ(bound.text.m_FontScale, 1);
    }
}

TEST(LocalizedLabelController, MarksEveryLineOfARightToLeftTextAndReordersItForDisplay) {
    struct Case {
        const char* name;
        const char* text;
        Engine::Vector2 box;
        // 0 stands for a count that depends on the wrapping; the test then asks for at least two
        // breaks.
        size_t breaks;
    };
    const Case cases[] = {
        {"its own lines", "مرحبا بك\nفي اللعبة", {400, 100}, 1},
        {"wrapped lines", "مرحبا بك في صالون الشعر الجديد الخاص بك اليوم", {120, 400}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelWorld world;
        world.Service().texts = {{"Arabic", {{"welcome", c.text}}}};
        world.Service().SetActiveLanguage("Arabic");
        Bound bound(world, c.box);
        bound.controller.SetText("welcome");
        // A copy of the last text given to the service for reordering, still in logical order. It
        // is taken before the test calls ApplyBiDi itself.
        const std::string rebuilt = world.Service().reordered.back();
        const size_t breaks = Count(rebuilt, "\n");
        if (c.breaks) EXPECT_EQ(breaks, c.breaks);
        else EXPECT_GE(breaks, 2u);
        // U+200F is the right-to-left mark. Equal counts mean that each break, whether from the
        // translation or from wrapping, is followed directly by one.
        EXPECT_EQ(Count(rebuilt, "\n\u200F"), breaks) << rebuilt;
        EXPECT_EQ(bound.text.m_Text, world.Service().ApplyBiDi(rebuilt));
        EXPECT_EQ(bound.text.m_Font, kDefaultFont);
    }
}

// Setting position 3 of an empty list fills 0 to 2 with empty strings. A shorter list replaces
// only the front, so "v" survives "a", "b"; a longer one makes the list grow.
TEST(LocalizedLabelController, ParametersOverwriteFromTheStartAndPadToAPosition) {
    LabelWorld world;
    Bound bound(world, {400, 100});
    bound.controller.SetParameterValue(3, "v");
    EXPECT_EQ(bound.controller.Parameters(), (std::vector<std::string>{"", "", "", "v"}));
    bound.controller.SetParameters("a", "b");
    EXPECT_EQ(bound.controller.Parameters(), (std::vector<std::string>{"a", "b", "", "v"}));
    bound.controller.SetParameters(std::vector<std::string>{"x", "y", "z", "w", "u"});
    EXPECT_EQ(bound.controller.Parameters(), (std::vector<std::string>{"x", "y", "z", "w", "u"}));
    try {
        bound.controller.SetParameterValue(-1, "no");
        ADD_FAILURE() << "a negative index is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Index has to be greater than 0");
    }
    // The refused index leaves the list as it was.
    EXPECT_EQ(bound.controller.Parameters().size(), 5u);
}

TEST(LocalizedLabelController, AFormattingFailureShowsTheRawTextAndSaysWhy) {
    struct Case {
        const char* name;
        bool literal;
        const char* text;
        std::vector<std::string> parameters;
        const char* shown;
        // Only the start of the message is compared; what follows "message: " is left open. A
        // literal is reported with an empty key.
        const char* logged;  // none: no error
    };
    const Case cases[] = {
        {"translation missing a parameter", false, "{0} coins and {1} gems", {"5"}, "{0} coins and {1} gems",
         "Incorrect parameters count (1) in label using translated string key \"coins\". FormatException message: "},
        {"literal not closed", true, "Level {0", {"3"}, "Level {0",
         "Incorrect parameters count (1) in label using translated string key \"\". FormatException message: "},
        {"translation filled in", false, "{0} coins and {1} gems", {"5", "2"}, "5 coins and 2 gems", nullptr},
        {"literal without parameters is not formatted", true, "{braces}", {}, "{braces}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelWorld world;
        world.Service().texts = {{"English", {{"coins", c.text}}}};
        LogCapture log;
        // Wide enough that the longest text, 22 characters or 220 pixels, is not wrapped, so what
        // is shown can be compared with the raw text.
        Bound bound(world, {1000, 100});
        if (c.literal) bound.controller.SetNonLocalizedText(c.text, c.parameters);
        else bound.controller.SetText("coins", c.parameters);
        EXPECT_EQ(bound.text.m_Text, c.shown);
        if (c.logged) EXPECT_TRUE(log.Has(LogLevel::Error, {c.logged})) << log.All();
        else EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.All();
    }
}

// A missing value is accepted with a warning instead of an exception, and the key or text then
// reads as empty.
TEST(LocalizedLabelController, AMissingKeyOrTextIsWarnedAboutAndTakenAsEmpty) {
    LabelWorld world;
    LogCapture log;
    Bound bound(world, {400, 100});
    bound.controller.SetText(std::nullopt);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"Setting null reference as a key. Make sure this was intended!"}));
    EXPECT_EQ(bound.controller.localeKey(), "");
    bound.controller.SetNonLocalizedText(std::nullopt);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"Setting null reference as a text. Make sure this was intended!"}));
    EXPECT_EQ(bound.text.m_Text, "");
}

TEST(LocalizedLabelController, WaitsForTheFrameworkAndFollowsLanguageChangesWhileBound) {
    LabelWorld world(false);
    Bound bound(world, {400, 100});
    bound.text.m_Text = "scene text";
    bound.controller.SetText("greeting");
    // Without the framework the request is kept as dirty and the element goes on showing what the
    // scene gave it.
    EXPECT_TRUE(bound.controller.IsDirty());
    EXPECT_EQ(bound.text.m_Text, "scene text");

    world.StartFramework({{"English", {{"greeting", "Hello"}}}, {"Turkish", {{"greeting", "Merhaba"}}}});
    // Asks for the layout again; the key set earlier is still held, so it need not be repeated.
    bound.controller.MarkDirty();
    EXPECT_EQ(bound.text.m_Text, "Hello");
    EXPECT_TRUE(bound.controller.RegisteredInLocalizationService());
    world.Service().SetActiveLanguage("Turkish");
    EXPECT_EQ(bound.text.m_Text, "Merhaba");

    bound.controller.Deinitialize();
    EXPECT_FALSE(bound.controller.RegisteredInLocalizationService());
    EXPECT_EQ(world.Service().ObserverCount(), 0u);
    // After Deinitialize the controller no longer observes the service, so the last text stays
    // although the language changes.
    world.Service().SetActiveLanguage("English");
    EXPECT_EQ(bound.text.m_Text, "Merhaba");
}

}  // namespace
