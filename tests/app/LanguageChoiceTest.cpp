/*
 * Starts the game's engine inside the test process and checks how the active language is chosen,
 * kept and shown. StartGame passes a data folder and a language through the same options the
 * command line fills; Service and LabelWithKey then reach into the running game for the language
 * state and the label texts. One test starts twice on the same data folder, the other presses the
 * settings' switch and reads the same labels after each change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedLabel.h"
#include "salon/LanguageToggle.h"
#include "salon/SettingsHandler.h"
#include "screens/CanvasManager.h"

namespace {

using Vestra::Localization::ILocalizationService;
using Vestra::Localization::LocalizedLabel;

const std::string kExecutable = std::string(SALON_TEST_BINARY_DIR) + "/app/salon";

std::filesystem::path FreshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("salon-language-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

// An empty language stands for a run without --language, which leaves the choice to what the data
// folder holds.
std::unique_ptr<Engine::Runtime> StartGame(const std::filesystem::path& data, const std::string& language, std::string& error) {
    Salon::Options options;
    options.dataDirectory = data;
    options.language = language;
    return Salon::CreateEngineForRun(kExecutable.c_str(), options, error);
}

ILocalizationService& Service(Engine::Runtime& rt) {
    auto* service = rt.GetSystem<Vestra::Core>()->FindService<ILocalizationService>();
    EXPECT_NE(service, nullptr);
    return *service;
}

// The label's words, whatever lines fitting broke them into.
std::string Words(std::string text) {
    // Line breaks become spaces, and a space is dropped at the start or after another space, so
    // "LEVEL\n 1 " gives "LEVEL 1". Without this the checks would depend on where a label happens
    // to wrap.
    std::string out;
    for (char c : text) {
        if (c == '\n') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Gives the text beside the first label found with this key, or null when no label has it, so
// callers check the result before reading it.
Engine::Text* LabelWithKey(Engine::Runtime& rt, const std::string& key) {
    for (auto* label : rt.FindObjectsOfType<LocalizedLabel>(true))
        if (label->m_Key == key) return label->GetGameObject().GetComponent<Engine::Text>();
    return nullptr;
}

}  // namespace

// --language makes the language active and keeps it as the player's choice: the next run without
// it starts in the same language.
TEST(LanguageChoice, TheCommandLinesLanguageIsKeptForTheNextRun) {
    const auto data = FreshDataDir("kept");
    std::string error;
    {
        auto rt = StartGame(data, "spanish", error);
        ASSERT_TRUE(rt) << error;
        ASSERT_NE(Service(*rt).ActiveLanguage(), nullptr);
        EXPECT_EQ(Service(*rt).ActiveLanguage()->Name(), "Spanish");
        // The first engine quits and is destroyed at the end of this block, before the second one
        // starts. FreshDataDir isn't called again in between, since it would erase the stored
        // choice.
        rt->Quit();
    }
    auto again = StartGame(data, "", error);
    ASSERT_TRUE(again) << error;
    ASSERT_NE(Service(*again).ActiveLanguage(), nullptr);
    EXPECT_EQ(Service(*again).ActiveLanguage()->Name(), "Spanish");
}

// The settings' language switch steps through the configured languages; the labels show the new
// language's texts at once and the switch shows the language's own name.
TEST(LanguageChoice, TheSettingsSwitchChangesTheLabelsAtOnce) {
    std::string error;
    auto rt = StartGame(FreshDataDir("switch"), "English", error);
    ASSERT_TRUE(rt) << error;
    // The scene has to be loaded and stepped a few frames before the canvas manager's instance is
    // used below.
    ASSERT_TRUE(rt->Scenes().LoadSceneNow(1, &error)) << error;
    rt->RunFrames(3);
    ILocalizationService& service = Service(*rt);
    Tarvo::Tech::CanvasManager::Instance()->_Handle_Button_Start();  // the settings are on the game's screen
    rt->RunFrames(2);
    // This pointer and the one to the sound label are kept and read again after each switch, so a
    // language change has to update the existing texts in place.
    Engine::Text* level = LabelWithKey(*rt, "hud_level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Words(level->m_Text), "LEVEL 1");

    auto* settings = rt->FindObjectOfType<Tarvo::Tech::SettingsHandler>(true);
    auto* toggle = rt->FindObjectOfType<Tarvo::Tech::LanguageToggle>(true);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(toggle, nullptr);
    settings->OnClick();
    ASSERT_TRUE(toggle->GetGameObject().ActiveInHierarchy());
    Engine::Text* name = toggle->m_NameText.Get();
    Engine::Text* sound = LabelWithKey(*rt, "settings_sound_on");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(name->m_Text, service.ActiveLanguage()->TranslatedName());
    EXPECT_EQ(Words(sound->m_Text), "SOUND ON");

    auto* button = toggle->GetGameObject().GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    const size_t languages = service.GetAllLanguages().size();
    ASSERT_GE(languages, 4u);
    // Each press moves to another language, and the loop stops after as many presses as there are
    // languages. With 4 languages that is one full round, so a switch that never reaches Spanish
    // fails at the check below instead of looping forever. The same bound holds for the Arabic and
    // English loops.
    for (size_t i = 0; i < languages && service.ActiveLanguage()->Name() != "Spanish"; ++i) button->Press();
    ASSERT_EQ(service.ActiveLanguage()->Name(), "Spanish");
    EXPECT_EQ(Words(level->m_Text), "NIVEL 1");
    EXPECT_EQ(Words(sound->m_Text), "SONIDO SÍ");
    EXPECT_EQ(name->m_Text, service.ActiveLanguage()->TranslatedName());
    // Arabic words take a face that draws them; the coin count's digits keep the game's own.
    for (size_t i = 0; i < languages && service.ActiveLanguage()->Name() != "Arabic"; ++i) button->Press();
    ASSERT_EQ(service.ActiveLanguage()->Name(), "Arabic");
    Engine::Text* coins = nullptr;
    rt->ForEachObject([&](Engine::GameObject& g) {
        if (g.Name() == "Coin Count") coins = g.GetComponent<Engine::Text>();
    });
    ASSERT_NE(coins, nullptr);
    // The coin count and the level label are compared under the same language: replacing the font
    // everywhere would fail the first check, and replacing it nowhere would fail the second.
    EXPECT_EQ(coins->m_Font, Engine::Font::UI());
    EXPECT_NE(level->m_Font, Engine::Font::UI());
    for (size_t i = 0; i < languages && service.ActiveLanguage()->Name() != "English"; ++i) button->Press();
    EXPECT_EQ(Words(level->m_Text), "LEVEL 1");
    // Going back to English must also undo the font change, not just the words.
    EXPECT_EQ(level->m_Font, Engine::Font::UI());
}
