/*
 * Checks that text on the desktop comes out as it was measured: which face draws a character, how
 * wide a text is, in what order its glyphs stand and where its lines go. Measuring and drawing
 * share one set of faces, so their numbers can be compared to the pixel. Texts are kept as code
 * points and turned into UTF-8 on their way into the cache. Pictures are compared as ink coverage
 * with a reference drawn glyph by glyph, and that needs both DejaVu Sans and Noto Sans Arabic to
 * be installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/FontFaces.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/TtfFontMetrics.h"
#include "core/TextUtilityUnicode.h"
#include "engine/base/Log.h"
#include "tests/app/GlyphReference.h"

namespace {

using Engine::Font;
using Engine::FontStyle;
using Salon::Desktop::FontFaces;
using Salon::Desktop::TextCache;
using Salon::Desktop::TextSetting;
using Salon::Desktop::TtfFontMetrics;
using Vestra::TextUtilityUnicode::EncodeUtf8;

// The order counts: DejaVu Sans has Arabic letters too, so with the two names swapped it would
// draw them itself.
const Font kArabic{{"Noto Sans Arabic", "DejaVu Sans"}};  // the language font, Latin from the UI font

// "سياسة الخصوصية" in visual order, shaped: what the language service hands the front-end.
const std::u32string kPolicyVisual = {0xFE94, 0xFEF4, 0xFEBB, 0xFEEE, 0xFEBC, 0xFEA8, 0xFEDF, 0xFE8D,
                                      0x20,   0xFE94, 0xFEB3, 0xFE8E, 0xFEF4, 0xFEB3};
// The same letters unshaped, and shaped but in logical order.
const std::u32string kPolicyUnshaped = {0x629, 0x64A, 0x635, 0x648, 0x635, 0x62E, 0x644, 0x627, 0x20, 0x629, 0x633, 0x627, 0x64A, 0x633};
// Same code points read back to front, so the space moves from index 8 to index 5. It differs from
// kPolicyVisual in order alone, as kPolicyUnshaped differs in letter forms alone, and each mistake
// can be told apart.
const std::u32string kPolicyLogical(kPolicyVisual.rbegin(), kPolicyVisual.rend());

class TextDrawingTest : public testing::Test {
protected:
    // Declared before metrics and cache, whose initialisers use it: members are initialised in the
    // order of declaration.
    std::shared_ptr<FontFaces> faces = std::make_shared<FontFaces>();
    TtfFontMetrics metrics{faces};
    TextCache cache{faces};

    int FaceOf(const Font& font, char32_t c, FontStyle style = FontStyle::Normal) { return faces->FaceFor(faces->Chain(font, style), c); }
    // With one family in the font, the front of the chain stands for that family. The chain must
    // not be empty, as front() has no meaning then.
    int FirstFace(const std::string& family, FontStyle style = FontStyle::Normal) { return faces->Chain(Font({family}), style).front(); }
    // Adds the fractions up first and cuts once at the end. Three advances of 7.6 give 22.8 and so
    // 22, where cutting each would give 21.
    int Advances(const Font& font, const std::u32string& text, int px) {
        float sum = 0;
        for (char32_t c : text) sum += metrics.Glyph(font, c, px, FontStyle::Normal).advance;
        return static_cast<int>(sum);
    }
    // The texture belongs to the cache. The line break test holds on to one result while it draws
    // others, so earlier textures must stay valid. Alignment 0 is left, 1 the middle and 2 right.
    const Salon::Desktop::TextTexture* Draw(const std::u32string& text, const Font& font, int px, int alignment = 0, float spacing = 1) {
        TextSetting setting;
        setting.font = font;
        setting.pixelSize = px;
        setting.alignment = alignment;
        setting.lineSpacing = spacing;
        return cache.Get(EncodeUtf8(text), setting);
    }
};

TEST_F(TextDrawingTest, EachCharacterIsDrawnInTheFirstFamilyOfItsFontThatHasIt) {
    ASSERT_TRUE(faces->Ready()) << "DejaVu Sans (fonts-dejavu-core) is needed";
    struct Case {
        const char* name;
        Font font;
        char32_t c;
        const char* family;
        FontStyle style = FontStyle::Normal;
    } cases[] = {
        {"Arabic letter in the language font", kArabic, 0x627, "Noto Sans Arabic"},
        {"Arabic presentation form", kArabic, 0xFEFB, "Noto Sans Arabic"},
        {"bold Arabic", kArabic, 0x627, "Noto Sans Arabic", FontStyle::Bold},
        {"digit: the Arabic face has its own", kArabic, U'5', "Noto Sans Arabic"},
        {"Latin letter the Arabic face lacks", kArabic, U'A', "DejaVu Sans"},
        {"the UI font draws Arabic by itself", Font::UI(), 0x627, "DejaVu Sans"},
        {"a missing family is passed over", Font({"No Such Family", "Noto Sans Arabic"}), 0x627, "Noto Sans Arabic"},
        {"nothing of the font here: the UI font", Font({"No Such Family"}), U'A', "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides use the case's style, because a bold face has a number other than the normal
        // one of its family.
        EXPECT_EQ(FaceOf(c.font, c.c, c.style), FirstFace(c.family, c.style));
    }
    // Without this the bold case would prove nothing: if the style were ignored, both sides would
    // name the same normal face.
    EXPECT_NE(FirstFace("Noto Sans Arabic", FontStyle::Bold), FirstFace("Noto Sans Arabic")) << "the bold face is its own";
}

TEST_F(TextDrawingTest, AMissingFamilyIsReportedOnceWithItsPackage) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so it has to be taken off again before the test
    // returns.
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    const Font font({"Noto Sans Imaginary", "DejaVu Sans"});
    // The missing family is met three times, by asking, by measuring in bold and by drawing, and
    // the three together may give one warning.
    const std::vector<std::string> missing = metrics.MissingFamilies(font);
    metrics.Glyph(font, U'A', 20, FontStyle::Bold);
    Draw(U"Abc", font, 20);
    // Taken off before the first ASSERT, which could leave the test early.
    Engine::Log::SetSink({});
    EXPECT_EQ(missing, std::vector<std::string>{"Noto Sans Imaginary (Debian package fonts-noto-core)"});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Noto Sans Imaginary (Debian package fonts-noto-core)"), std::string::npos) << warnings[0];
    EXPECT_TRUE(metrics.MissingFamilies(kArabic).empty());
}

TEST_F(TextDrawingTest, ATextIsDrawnAsWideAsItsGlyphsMeasure) {
    // Labels are laid out by these measures: the drawing must take the width they add up to.
    const std::u32string mixed = {0xFE94, 0xFEF4, 0x20, U'2', U'5', 0x20, U'S', U'a', U'l', U'o', U'n', 0x20, 0xFEFB};
    const std::u32string marked = {0x200F, U'A', U'b', 0x200F};  // directional marks take no room
    for (const std::u32string& text : {std::u32string(U"Reward in 5 s"), kPolicyVisual, mixed, marked}) {
        SCOPED_TRACE(EncodeUtf8(text));
        const auto* t = Draw(text, kArabic, 22);
        ASSERT_TRUE(t && t->fill);
        EXPECT_EQ(t->width, Advances(kArabic, text, 22));
        EXPECT_EQ(cache.MeasureWidth(EncodeUtf8(text), kArabic, 22, false), t->width);
    }
    EXPECT_TRUE(metrics.HasCharacter(kArabic, 0x200F));
    EXPECT_FALSE(metrics.HasCharacter(kArabic, 0x10FFFD)) << "a private-use character no face has";
    // The first face sets the line height, even for a line whose Latin letters come from another
    // face.
    EXPECT_EQ(metrics.LineHeight(kArabic, 22, FontStyle::Normal),
              static_cast<float>(TTF_FontLineSkip(faces->Sized(FirstFace("Noto Sans Arabic"), 22))));
}

TEST_F(TextDrawingTest, PresentationFormsComeOutAsGivenLeftToRight) {
    const int px = 32;
    const SalonTest::Coverage drawn = SalonTest::CoverageOf(*Draw(kPolicyVisual, kArabic, px));
    EXPECT_LT(SalonTest::Difference(drawn, SalonTest::DrawByGlyph(*faces, kArabic, kPolicyVisual, px)), 0.03);
    // These lower bounds show that the comparison can tell texts apart; the small difference above
    // would mean little if wrong forms or a wrong order scored as low.
    EXPECT_GT(SalonTest::Difference(drawn, SalonTest::DrawByGlyph(*faces, kArabic, kPolicyUnshaped, px)), 0.3);
    EXPECT_GT(SalonTest::Difference(drawn, SalonTest::DrawByGlyph(*faces, kArabic, kPolicyLogical, px)), 0.3);
    // The UI font has these forms too, drawn otherwise: the font's list decides, not the script.
    EXPECT_GT(SalonTest::Difference(drawn, SalonTest::DrawByGlyph(*faces, Font::UI(), kPolicyVisual, px)), 0.15);
}

TEST_F(TextDrawingTest, LinesBreakOnlyAtLineFeedsAndAreAlignedEachInTheBox) {
    const int px = 24;
    const std::u32string top = U"ab", bottom = U"abcd wxyz";
    const int skip = TTF_FontLineSkip(faces->Sized(FirstFace("DejaVu Sans"), px));
    const auto* one = Draw(top, Font::UI(), px);
    for (auto [alignment, spacing] : {std::pair{0, 1.f}, {1, 1.f}, {2, 1.f}, {2, 1.5f}}) {
        SCOPED_TRACE(alignment);
        const auto* two = Draw(top + U"\n" + bottom, Font::UI(), px, alignment, spacing);
        ASSERT_TRUE(two && two->fill);
        EXPECT_EQ(two->width, Advances(Font::UI(), bottom, px)) << "no wrapping of its own";
        // The second line adds one line skip times the spacing, rounded: a skip of 29 at 1.5 is
        // 43.5 and adds 44.
        EXPECT_EQ(two->height - one->height, static_cast<int>(std::lround(static_cast<float>(skip) * spacing)));
        // Where the first line's ink starts: moved right by the share of the room it leaves.
        const SalonTest::Coverage c = SalonTest::CoverageOf(*two);
        // Starts past the right edge, so that a first line without ink leaves it there.
        int inkStart = c.width;
        // Stops half a line below the top of the fill, before the second line, whose ink starts at
        // the left and would hide the shift of the first.
        for (int y = 0; y < two->fillY + skip / 2; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.At(x, y) > 40) inkStart = std::min(inkStart, x);
        const int room = two->width - one->width;
        // With widths of 110 and 30 the room is 80, and the short line starts at 0, 40 or 80.
        const int expected = alignment == 0 ? 0 : alignment == 1 ? room / 2 : room;
        // A few pixels are allowed, as a letter's ink need not begin exactly where its advance
        // does.
        EXPECT_NEAR(inkStart - two->fillX, expected, 3);
    }
}

}  // namespace
