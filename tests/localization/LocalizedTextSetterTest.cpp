/*
 * Checks the components that hand a localized text to subscribers of textChanged instead of
 * drawing it. A setter gets its text or legacy key and a Heard listener first; the first Step then
 * starts it and delivers the first text. Later deliveries come straight from language changes, new
 * parameters or the framework's start, and Heard keeps them in order, so missing and surplus ones
 * both show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/LocaleTextSetter.h"
#include "localization/LocalizedTextSetter.h"
#include "tests/localization/LabelTestWorld.h"

namespace {

using Engine::LogLevel;
using Fixtures::LogCapture;
using LabelTest::LabelWorld;
using Vestra::Localization::LocaleTextSetter;
using Vestra::Localization::LocalizedText;
using Vestra::Localization::LocalizedTextSetter;

// The callback holds this, so a Heard must stay where it was built. texts is declared before
// subscription and so is destroyed after it.
struct Heard {
    std::vector<std::string> texts;
    Engine::Subscription subscription;
    explicit Heard(LocalizedTextSetter& setter)
        : subscription(setter.textChanged.Subscribe([this](const std::string& text) { texts.push_back(text); })) {}
};

TEST(LocalizedTextSetter, PassesItsTextOnAtStartOnLanguageChangeAndOnNewParameters) {
    LabelWorld world;
    world.Service().texts = {{"English", {{"panel_level", "Level {0}"}}}, {"Turkish", {{"panel_level", "Seviye {0}"}}}};
    auto& setter = world.Runtime().CreateGameObject("Setter").AddComponent<LocalizedTextSetter>();
    setter.localizedText = LocalizedText("panel_level", {"3"});
    Heard heard(setter);
    world.Runtime().Step();
    world.Service().SetActiveLanguage("Turkish");
    setter.localizedText.SetParameters({"4"});
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"Level 3", "Seviye 3", "Seviye 4"}));

    world.Runtime().Destroy(setter.GetGameObject());
    world.Runtime().Step();
    // Checked after a further Step, which lets the destruction take effect; the setter must leave
    // no observer behind.
    EXPECT_EQ(world.Service().ObserverCount(), 0u);
}

TEST(LocalizedTextSetter, MovesALegacyKeyIntoAnEmptyText) {
    struct Case {
        const char* name;
        const char* filledKey;  // none: the text is empty
        const char* heard;
        bool error;
    };
    const Case cases[] = {
        {"empty text takes the legacy key", nullptr, "Old", false},
        {"filled text keeps its key and logs", "new_key", "New", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelWorld world;
        world.Service().texts = {{"English", {{"old_key", "Old"}, {"new_key", "New"}}}};
        LogCapture log;
        auto& setter = world.Runtime().CreateGameObject("Setter").AddComponent<LocaleTextSetter>();
        setter.localizedStringKey = "old_key";
        if (c.filledKey) setter.localizedText = LocalizedText(c.filledKey);
        Heard heard(setter);
        world.Runtime().Step();
        EXPECT_EQ(heard.texts, (std::vector<std::string>{c.heard}));
        // A moved key is cleared from the legacy field; on a conflict it stays there, and the text
        // keeps its own key.
        EXPECT_EQ(setter.localizedStringKey, c.error ? "old_key" : "");
        EXPECT_EQ(log.Has(LogLevel::Error, {"LocalizedTextSetter contains legacy localization key (old_key), but it cannot "
                                            "be restored to already filled localizedText (new_key)."}),
                  c.error)
            << log.All();
    }
}

TEST(LocalizedTextSetter, AsksAgainOnceTheFrameworkHasStarted) {
    LabelWorld world(false);
    auto& setter = world.Runtime().CreateGameObject("Setter").AddComponent<LocalizedTextSetter>();
    setter.localizedText = LocalizedText("old_key");
    Heard heard(setter);
    world.Runtime().Step();
    world.StartFramework({{"English", {{"old_key", "Old"}}}});
    world.Service().SetActiveLanguage("Turkish");
    // Before the framework runs the key itself is passed on. Its start delivers the translation
    // without another Step, and Turkish, which has no texts here, falls back to the key.
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"old_key", "Old", "old_key"}));
}

}  // namespace
