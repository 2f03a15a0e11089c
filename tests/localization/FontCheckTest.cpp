/*
 * Checks how the localization service decides whether a font can draw a language, and which font
 * it falls back to. Fonts get their character ranges from fixed metrics, and the phrases come from
 * a config node built for each case. The scan looks at the characters that would be drawn, after
 * placeholders are taken out and Arabic is shaped, and its answer is remembered for each font and
 * language.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "LocalizationTestWorld.h"
#include "localization/FontUtility.h"

namespace LocalizationTest {
namespace {

using Engine::FixedFontMetrics;
using Engine::Font;
using Engine::LogLevel;
using Vestra::Utility::FontUtility;

// Counts what the check asks of the font.
class CountingMetrics : public FixedFontMetrics {
public:
    // Comparing this before and after a call tells a remembered answer from a new scan.
    int asked = 0;
    bool HasCharacter(const Font& font, char32_t c) override {
        ++asked;
        // The answer is the base class's own, so counting does not change any result.
        return FixedFontMetrics::HasCharacter(font, c);
    }
};

// A language "Test" holding the one phrase.
nlohmann::json NodeWithPhrase(const std::string& phrase) {
    nlohmann::json node = Node();
    node["languages"].push_back(Lang("Test", "en-US"));
    // Translations are keyed by the lower-case language name, although the language itself is
    // listed as "Test".
    node["languageTranslationsCollection"]["test"] = {{"phrase", phrase}};
    return node;
}

// The supported flag and the warning are independent: a phrase with broken braces is warned about
// and still counts as supported.
struct FontCase {
    const char* name;
    std::string phrase;
    std::vector<FixedFontMetrics::Range> coverage;
    bool supported;
    std::string warning;  // empty: none
};

TEST(FontCheck, ScansTextsSkippingPlaceholders) {
    // The gap between the ranges is 0x30, the digit 0, and nothing else in printable ASCII.
    const std::vector<FixedFontMetrics::Range> noZero = {{0x20, 0x2F}, {0x31, 0x7E}};
    // Ends at 'z' (0x7A), just before the opening brace at 0x7B.
    const std::vector<FixedFontMetrics::Range> noBraces = {{0x20, 0x7A}};
    // Arabic letters and every presentation form but the initial lam.
    const std::vector<FixedFontMetrics::Range> arabicWithoutInitialLam = {{0x20, 0x7E}, {0x0600, 0x06FF}, {0xFE70, 0xFEDE}, {0xFEE0, 0xFEFF}};
    // The range above leaves out only 0xFEDF, which is 65247 in the expected warning. The phrase
    // holds the plain letters, so the gap is noticed only because the text is shaped before the
    // scan.
    const std::vector<FixedFontMetrics::Range> arabic = {{0x20, 0x7E}, {0x0600, 0x06FF}, {0xFE70, 0xFEFF}};
    const std::vector<FontCase> cases = {
        {"a placeholder's digit is not examined", "{0}", noZero, true, ""},
        {"a digit between doubled braces is", "{{0}}", noZero, false, "Unsupported character '0' (48) in text \"{{0}}\""},
        {"and so are the braces", "{{a}}", noBraces, false, "Unsupported character '{' (123) in text \"{{a}}\""},
        {"a stray closing brace is warned about", "a } b", noZero, true, "Incorrect curly brackets sequence in phrase 'a } b'"},
        {"an opening brace inside a placeholder", "a {0{1} b", noZero, true, "Incorrect curly brackets sequence in phrase 'a {0{1} b'"},
        {"a letter the font lacks", "Caf\u00e9", noZero, false, "Unsupported character '\u00e9' (233) in text \"Caf\u00e9\""},
        {"the initial form FriBidi draws", "\u0644\u0645", arabicWithoutInitialLam, false, "Unsupported character '\uFEDF' (65247)"},
        {"every form present", "\u0644\u0645 \u0644\u0627 {0}", arabic, true, ""},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalizationWorld world(WorldOptions{.node = NodeWithPhrase(c.phrase)});
        // Set before ValidateFont, since an answer once given would be remembered with the old
        // coverage.
        world.Metrics().SetCoverage("Narrow", c.coverage);
        // Starting the world may log warnings of its own, so the cases without a warning compare
        // against this count instead of zero.
        const size_t warnings = world.Logs().Count(LogLevel::Warning);
        EXPECT_EQ(world.Service().ValidateFont(Font({"Narrow"}), "Test"), c.supported);
        if (c.warning.empty())
            EXPECT_EQ(world.Logs().Count(LogLevel::Warning), warnings) << world.Logs().All();
        else
            EXPECT_TRUE(world.Logs().Has(LogLevel::Warning, {c.warning})) << world.Logs().All();
    }
}

TEST(FontCheck, RemembersEachFontAndLanguage) {
    LocalizationWorld world(WorldOptions{.node = NodeWithPhrase("{{0}} coins")});
    auto metrics = std::make_shared<CountingMetrics>();
    metrics->SetCoverage("Narrow", {{0x20, 0x2F}, {0x31, 0x7E}});
    // The counting metrics must be in place before the first check, or its questions would go
    // uncounted.
    world.Runtime().GetSystem<Engine::UISystem>()->SetFontMetrics(metrics);

    EXPECT_FALSE(world.Service().ValidateFont(Font({"Narrow"}), "Test"));
    const int asked = metrics->asked;
    EXPECT_GT(asked, 0);
    // The name differs only in case and must find the same remembered answer, even when that
    // answer is a refusal.
    EXPECT_FALSE(world.Service().ValidateFont(Font({"Narrow"}), "test"));
    EXPECT_EQ(metrics->asked, asked);  // answered from memory
    // No coverage was set for "Wide", and the fixed metrics then treat every character as present.
    EXPECT_TRUE(world.Service().ValidateFont(Font({"Wide"}), "Test"));  // another font is scanned
    EXPECT_GT(metrics->asked, asked);
}

TEST(FontCheck, ConfiguredUnsupportedLanguagesAndTheDefaultFont) {
    nlohmann::json node = Node();
    // The language is listed in lower case here and asked for as "Arabic" below, so the match
    // ignores case.
    node["fontsConfiguration"] = {{{"fontName", "DejaVu Sans"}, {"lineHeightOffset", 0.5}, {"unsupportedLanguages", {"arabic"}}}};
    LocalizationWorld world(WorldOptions{.node = node});
    LocalizationService& service = world.Service();
    EXPECT_FALSE(service.ValidateFont(Font::UI(), "Arabic"));  // refused by configuration, though it has every glyph
    EXPECT_TRUE(service.ValidateFont(Font::UI(), "English"));
    float offset = 0;
    EXPECT_TRUE(service.TryGetLineHeightOffset(Font::UI(), offset));
    EXPECT_FLOAT_EQ(offset, 0.5f);
    // A font without an entry in the configuration reports no offset.
    EXPECT_FALSE(service.TryGetLineHeightOffset(Font({"Noto Sans Arabic"}), offset));

    service.SetActiveLanguage(std::string_view("Arabic"));
    EXPECT_EQ(service.ValidateFontForCurrentLanguage(Font::UI()), FontUtility::DefaultFont());
    EXPECT_EQ(FontUtility::DefaultFont(), Font({"Noto Sans Arabic", "DejaVu Sans"}));
    FontUtility::SetDefaultFont(Font({"Other"}));
    // The default font is looked up at each call, so a replacement takes effect at once even for a
    // font and language already checked.
    EXPECT_EQ(service.ValidateFontForCurrentLanguage(Font::UI()), Font({"Other"}));
    EXPECT_THROW(service.FontSupportsLanguage(Font::UI(), nullptr), std::invalid_argument);
}

TEST(FontCheck, CharactersNeverAskedAndTextValidation) {
    LocalizationWorld world;
    world.Metrics().SetMissing("Blank");
    const Font blank({"Blank"});
    // Tab, line breaks, delete, the no-break space and the right single quote count as present
    // even in a font that has nothing. The letter checked afterwards proves that the font really
    // is empty.
    for (char32_t c : {U'\t', U'\n', U'\r', char32_t(127), char32_t(160), char32_t(8217)})
        EXPECT_TRUE(FontUtility::FontHasCharacter(blank, c)) << static_cast<uint32_t>(c);
    EXPECT_FALSE(FontUtility::FontHasCharacter(blank, U'a'));

    world.Metrics().SetCoverage("Narrow", {{0x20, 0x7E}});
    // The tab lies outside the covered range but is one of the characters never asked for, so the
    // font is kept.
    EXPECT_EQ(FontUtility::ValidateText(Font({"Narrow"}), "plain\ttext"), Font({"Narrow"}));
    EXPECT_EQ(FontUtility::ValidateText(Font({"Narrow"}), "gr\u00fc\u00df"), FontUtility::DefaultFont());
    // Both the u with umlaut and the sharp s are missing; the warning expected here names the
    // first.
    EXPECT_TRUE(world.Logs().Has(LogLevel::Warning, {"Unsupported character \u00fc (252) in text \"gr\u00fc\u00df\""}));
}

}  // namespace
}  // namespace LocalizationTest
