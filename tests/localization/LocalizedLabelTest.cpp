/*
 * Checks the label component that drives such a controller inside a running engine: it is created
 * through Show or ShowLiteral, follows language and box changes, and lets go of its element when
 * disabled. Most tests use LabelWorld and read the element's text, font or scale. Changes the
 * label is not told about, such as a new box size or a late framework start, are picked up while
 * frames are stepped. Two tests differ: one reads scene fields through the component registry, and
 * one runs the real localization service on a canvas built by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIComponents.h"
#include "localization/LocalizationComponents.h"
#include "localization/LocalizedLabel.h"
#include "tests/localization/LabelTestWorld.h"
#include "tests/localization/LocalizationTestWorld.h"

namespace {

using LabelTest::LabelWorld;
using Vestra::TextCaseFormat;
using Vestra::Localization::LocalizedLabel;
using Vestra::Localization::WrapMode;

// Show finds the label already on the element, so a second call returns the same object, and
// ShowLiteral later switches that same label over to literal text.
TEST(LocalizedLabel, ShowsAKeyAndFollowsLanguageMetricsAndBoxChanges) {
    LabelWorld world;
    world.Service().texts = {{"English", {{"hud_hello", "Hello {0}"}}}, {"Turkish", {{"hud_hello", "Merhaba {0}"}}}};
    Engine::Text& text = world.AddText({400, 100});
    LocalizedLabel& label = LocalizedLabel::Show(text, "hud_hello", {"Ada"});
    EXPECT_EQ(&LocalizedLabel::Show(text, "hud_hello", {"Ada"}), &label);  // one label per element
    EXPECT_EQ(text.m_Text, "Hello Ada");
    EXPECT_TRUE(text.m_Fitted);

    world.Service().SetActiveLanguage("Turkish");
    EXPECT_EQ(text.m_Text, "Merhaba Ada");

    // Wider glyphs from new metrics: the same box now needs two lines.
    auto wide = std::make_shared<Engine::FixedFontMetrics>();
    world.Runtime().GetSystem<Engine::UISystem>()->SetFontMetrics(wide);
    text.m_FontSize = 40;  // 20 pixels a character: "Merhaba Ada" is 220 of the 400
    // The font size was written straight into the element, so the label is asked for a new layout.
    label.MarkDirty();
    EXPECT_EQ(text.m_Text, "Merhaba Ada");
    // At 20 pixels a character "Merhaba Ada" needs 220 of the new 160, while "Merhaba" takes 140
    // and "Ada" 60, hence the break. Nothing marks the label dirty here; it has to notice the new
    // size itself.
    Engine::RectTransform::Require(text.GetGameObject()).m_SizeDelta = {160, 200};
    for (int frame = 0; frame < 4; ++frame) world.Runtime().Step();  // seen within a few frames
    EXPECT_EQ(text.m_Text, "Merhaba\nAda");

    LocalizedLabel::ShowLiteral(text, "1.2K");
    EXPECT_EQ(text.m_Text, "1.2K");
    EXPECT_TRUE(label.m_UseNonLocalizedText);
}

// A world text (no canvas above it) is sized by the view it is seen in: its label neither wraps
// nor shrinks it to its rect, which is in world units.
TEST(LocalizedLabel, AWorldTextIsNotFittedToItsRect) {
    LabelWorld world;
    world.Service().texts = {{"English", {{"panel_free", "FREE FOR YOU"}}}};
    // The last argument leaves out the canvas. Both elements get the same 2 by 1 rect, so the
    // canvas alone makes the difference: a single line is 25 pixels high, which caps the scale on
    // the canvas at 1 / 25 = 0.04.
    Engine::Text& floor = world.AddText({2, 1}, "Price", false);
    Engine::Text& screen = world.AddText({2, 1}, "Hint");
    LocalizedLabel::Show(floor, "panel_free");
    LocalizedLabel::Show(screen, "panel_free");
    EXPECT_EQ(floor.m_Text, "FREE FOR YOU");
    EXPECT_FLOAT_EQ(floor.m_FontScale, 1);
    EXPECT_LT(screen.m_FontScale, 0.1f) << "a text on a canvas is shrunk into its rect";
}

TEST(LocalizedLabel, WaitsForTheFrameworkThenLaysOutOnTheNextFrame) {
    LabelWorld world(false);
    Engine::Text& text = world.AddText({400, 100});
    text.m_Text = "from the scene";
    LocalizedLabel::Show(text, "hud_hello");
    world.Runtime().Step();
    EXPECT_EQ(text.m_Text, "from the scene");
    world.StartFramework({{"English", {{"hud_hello", "Hello"}}}});
    // The step is enough: the label retries by itself, with no second Show and no MarkDirty.
    world.Runtime().Step();
    EXPECT_EQ(text.m_Text, "Hello");
}

TEST(LocalizedLabel, PutsTheElementsFontBackWhenDisabled) {
    LabelWorld world;
    world.Service().texts = {{"English", {{"k", "Hello"}}}, {"Arabic", {{"k", "مرحبا"}}}};
    world.Service().SetActiveLanguage("Arabic");
    Engine::Text& text = world.AddText({400, 100});
    LocalizedLabel& label = LocalizedLabel::Show(text, "k");
    EXPECT_TRUE(label.Controller().UsingReplacementFont());
    // Disabling undoes the font swap and ends the observation of the service. The language change
    // made meanwhile is therefore only seen on enabling, which lays the text out anew and still
    // finds the element's own font as the initial one.
    label.SetEnabled(false);
    EXPECT_EQ(text.m_Font, Engine::Font::UI());
    EXPECT_EQ(world.Service().ObserverCount(), 0u);
    world.Service().SetActiveLanguage("English");
    label.SetEnabled(true);
    EXPECT_EQ(text.m_Text, "Hello");
    EXPECT_EQ(label.Controller().InitialFont(), Engine::Font::UI());
}

TEST(LocalizedLabel, SceneFieldsReadNamesAndRefuseStrangers) {
    Engine::ComponentRegistry registry;
    Engine::RegisterUIComponents(registry);
    Vestra::Localization::RegisterLocalizationComponents(registry);
    struct Case {
        const char* type;
        const char* field;
        nlohmann::json value;
        bool accepted;
    };
    // Enum fields take a name or a number in range, and a font takes one name or a list in which a
    // single non-string spoils the whole. In nlohmann::json a braced list of pairs that start with
    // a string becomes an object, other lists an array: {"a", "b"} is an array, {{"key", 5}} an
    // object.
    const Case cases[] = {
        {"LocalizedLabel", "m_WrapMode", "NotAllowed", true},
        {"LocalizedLabel", "m_WrapMode", "Sometimes", false},
        {"LocalizedLabel", "m_CaseFormat", "UpperCase", true},
        {"LocalizedLabel", "m_CaseFormat", 4, true},
        {"LocalizedLabel", "m_CaseFormat", 9, false},
        {"LocalizedLabel", "m_Parameters", {"a", "b"}, true},
        {"Text", "m_Font", "Noto Sans Arabic", true},
        {"Text", "m_Font", {"Noto Sans Arabic", "DejaVu Sans"}, true},
        {"Text", "m_Font", {"Noto Sans Arabic", 3}, false},
        {"Text", "m_Font", 3, false},
        {"LocalizedTextSetter", "localizedText", {{"key", "k"}, {"parameters", {"1"}}}, true},
        {"LocalizedTextSetter", "localizedText", {{"key", 5}}, false},
        {"LocaleTextSetter", "localizedStringKey", "old_key", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value.dump());
        const auto* type = registry.Find(c.type);
        // An ASSERT ends the whole test, not just this case, because the pointer is used right
        // after it.
        ASSERT_NE(type, nullptr);
        const auto* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr);
        // A new component for each case, so that no value carries over from the one before.
        std::unique_ptr<Engine::Component> component = type->create();
        Engine::FieldContext ctx;
        EXPECT_EQ(field->read(*component, c.value, ctx), c.accepted) << ctx.error;
    }

    // Being accepted does not prove that the value arrived, so a case format and a font list are
    // read back from the component.
    auto label = registry.Find("LocalizedLabel")->create();
    Engine::FieldContext ctx;
    registry.Find("LocalizedLabel")->FindField("m_CaseFormat")->read(*label, "TitleCase", ctx);
    EXPECT_EQ(static_cast<LocalizedLabel&>(*label).m_CaseFormat, TextCaseFormat::TitleCase);
    auto text = registry.Find("Text")->create();
    registry.Find("Text")->FindField("m_Font")->read(*text, {"Noto Sans Arabic", "DejaVu Sans"}, ctx);
    EXPECT_EQ(static_cast<Engine::Text&>(*text).m_Font, Engine::Font({"Noto Sans Arabic", "DejaVu Sans"}));
}

}  // namespace

namespace {

// With the real service: a right-to-left text wrapped in two lines is reordered line by line,
// each line keeping the mark that starts it.
TEST(LocalizedLabel, WrapsRightToLeftTextIntoLinesInVisualOrder) {
    LocalizationTest::WorldOptions options;
    // The device locale defaults to en-US, so Arabic becomes active through forceDefaultLanguage.
    // The text is Hebrew, whose letters do not join: shaping leaves their code points alone and
    // the expected result is a plain reversal.
    options.node = nlohmann::json{
        {"forceDefaultLanguage", true},
        {"defaultLanguage", "Arabic"},
        {"languages", {LocalizationTest::Lang("English", "en-US"), LocalizationTest::Lang("Arabic", "ar-SA", true)}},
        {"languageTranslationsCollection", {{"arabic", {{"greeting", "שלום עולם"}}}}}};
    LocalizationTest::LocalizationWorld world(options);
    Engine::GameObject& canvas = world.Runtime().CreateGameObject("Canvas");
    Engine::RectTransform::Require(canvas);
    // Keeps canvas units equal to pixels, so the 60 wide box really is 60 pixels.
    canvas.AddComponent<Engine::Canvas>().m_ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    Engine::GameObject& object = world.Runtime().CreateGameObject("Greeting", &canvas);
    Engine::RectTransform::Require(object).m_SizeDelta = {60, 100};  // 90 pixels on one line
    auto& text = object.AddComponent<Engine::Text>();
    text.m_FontSize = 20;
    LocalizedLabel::Show(text, "greeting");
    constexpr char32_t RLM = 0x200F;
    // Each word is 4 characters or 40 pixels, so each fits the 60 pixel box alone. The mark starts
    // its line in logical order and therefore ends it in visual order.
    const std::u32string visual = {0x05DD, 0x05D5, 0x05DC, 0x05E9, RLM, U'\n', 0x05DD, 0x05DC, 0x05D5, 0x05E2, RLM};
    EXPECT_EQ(text.m_Text, Vestra::TextUtilityUnicode::EncodeUtf8(visual));
    EXPECT_FLOAT_EQ(text.m_FontScale, 1);
}

}  // namespace
