/*
 * Checks which language the game starts in and how that choice is saved, changed and refused. A
 * table builds one world for each row from a config, a device locale and perhaps a saved choice,
 * then compares the active language, the saved value and the log. The later tests change the
 * language through the service, restart the world, and check the tables that turn culture tags and
 * system language numbers into names and locales.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "LocalizationTestWorld.h"
#include "localization/DeviceLanguage.h"
#include "localization/Language.h"

namespace LocalizationTest {
namespace {

using Engine::LogLevel;

struct ChoiceCase {
    const char* name;
    nlohmann::json node;
    std::string device;
    // Unset means a first launch; a value makes the test run an extra launch that stores it.
    std::optional<std::string> saved;  // "localeLang" left by an earlier launch
    bool dataService;
    std::string active;       // "(none)" for no active language
    std::string savedAfter;   // what "localeLang" holds afterwards
    // Messages that must appear. Others may be logged too, so an empty list checks nothing about
    // the log.
    std::vector<std::pair<LogLevel, std::string>> logged;
};

// Replaces the standard list and default of the base node and keeps its other settings. The
// default may name a language that is not in the list, which is how the fallback rows are made.
nlohmann::json WithLanguages(nlohmann::json languages, const char* defaultLanguage = "English") {
    nlohmann::json node = Node();
    node["languages"] = std::move(languages);
    node["defaultLanguage"] = defaultLanguage;
    return node;
}

TEST(LanguageChoice, FromDeviceSavedChoiceAndFallbacks) {
    // The rows walk down the order of choice: a forced default, the saved language, the device's,
    // the configured default, the first English one, then the first in the list. A saved language
    // that cannot be used goes straight to the default: with German saved and removed and a
    // Spanish device, the result is English, not Spanish. Whatever is chosen is saved in turn, so
    // a stale saved value is replaced.
    const std::vector<ChoiceCase> cases = {
        {"device Spanish, nothing saved", Node(), "es-MX", std::nullopt, true, "Spanish", "Spanish",
         {{LogLevel::Info, "Resolved initial language identifier: 'Spanish'."},
          {LogLevel::Info, "Starting localization with language identifier 'Spanish'."}}},
        {"saved choice wins over the device", Node(), "es-ES", "Arabic", true, "Arabic", "Arabic", {}},
        {"saved language since removed", Node(), "es-ES", "German", true, "English", "English",
         {{LogLevel::Error, "There's no language with identifier: 'German' in the Localization Config Node."},
          {LogLevel::Info, "Language identifier after fallback: 'English'."}}},
        {"device language not configured", Node(), "de-DE", std::nullopt, true, "English", "English",
         {{LogLevel::Info, "Resolved initial language identifier: 'German'."}}},
        {"unsupported saved language",
         WithLanguages({Lang("English", "en-US"), Lang("Spanish", "es-ES", false, false)}), "en-US", "Spanish", true,
         "English", "English", {{LogLevel::Warning, "Language `Spanish` is in config, but is unsupported."}}},
        {"default unsupported: the first English one",
         WithLanguages({Lang("Spanish", "es-ES"), Lang("BritishEnglish", "en-GB")}, "French"), "de-DE", std::nullopt, true,
         "BritishEnglish", "BritishEnglish", {{LogLevel::Info, "Language identifier after fallback: 'BritishEnglish'."}}},
        {"no English at all: the first one", WithLanguages({Lang("Spanish", "es-ES"), Lang("Arabic", "ar-SA", true)}, "French"),
         "de-DE", std::nullopt, true, "Spanish", "Spanish", {}},
        {"forced default", [] { auto n = Node(); n["forceDefaultLanguage"] = true; return n; }(), "es-ES", std::nullopt,
         true, "English", "English", {{LogLevel::Info, "Resolved initial language identifier: 'English'."}}},
        {"names ignore case", Node(), "en-US", "sPaNiSh", true, "Spanish", "Spanish", {}},
        {"without a data service the choice is kept in memory", Node(), "es-ES", std::nullopt, false, "Spanish", "Spanish", {}},
        {"no languages: none active", WithLanguages(nlohmann::json::array()), "es-ES", std::nullopt, true, "(none)", "", {}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LocalizationWorld> world;
        if (c.saved) {
            // An earlier launch that saved its choice.
            world.emplace(WorldOptions{.node = c.node, .deviceLocale = c.device});
            // The first launch has already saved a choice of its own, so this overwrites it. It
            // must be saved before the restart, because the next launch reads the stored value.
            world->Data()->GetProperty(world->Data()->DefaultLocalContainerKey(), "localeLang", "").SetValue(*c.saved);
            world->Data()->Save(world->Data()->DefaultLocalContainerKey());
            world->Restart();
        } else {
            world.emplace(WorldOptions{.node = c.node, .dataService = c.dataService, .deviceLocale = c.device});
        }
        EXPECT_EQ(world->ActiveName(), c.active);
        // Compared with the configured spelling: "sPaNiSh" was stored and "Spanish" is expected
        // back.
        EXPECT_EQ(world->Service().SavedLanguage(), c.savedAfter);
        for (const auto& [level, text] : c.logged) EXPECT_TRUE(world->Logs().Has(level, {text})) << text << "\n" << world->Logs().All();
    }
}

TEST(LanguageChoice, ChoiceSurvivesARestartAndFailuresThrowOrLog) {
    LocalizationWorld world(WorldOptions{.deviceLocale = "en-US"});
    // Lower case on purpose: names given by callers are matched without regard to case.
    world.Service().SetActiveLanguage(std::string_view("spanish"));
    EXPECT_EQ(world.ActiveName(), "Spanish");
    world.Restart();
    // The device is set to en-US, so Spanish can only come from the saved choice.
    EXPECT_EQ(world.ActiveName(), "Spanish");

    LocalizationService& service = world.Service();
    // The cast picks the overload that takes a language, since a bare null would not say which one
    // is meant.
    EXPECT_THROW(service.SetActiveLanguage(static_cast<const ILanguage*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(service.SetActiveLanguage(std::string_view("Klingon")), std::invalid_argument);
    // The integer overload takes a system language number, not a position in the configured list.
    EXPECT_THROW(service.SetActiveLanguage(99), std::invalid_argument);
    service.SetActiveLanguage(static_cast<int>(Vestra::Localization::SystemLanguage::Arabic));
    EXPECT_EQ(world.ActiveName(), "Arabic");

    // A language the service does not hold is refused with the error, and nothing changes.
    Vestra::Localization::Language stranger("English", "English", "en-US");
    // It has the name of a configured language, yet being a different object is enough for
    // refusal. Unlike the cases above, this logs an error and does not throw.
    service.SetActiveLanguage(&stranger);
    EXPECT_EQ(world.ActiveName(), "Arabic");
    EXPECT_TRUE(world.Logs().Has(LogLevel::Error, {"Attempting to set language 'English' but it is not defined in Config"}));
}

TEST(LanguageChoice, UnsupportedLanguagesAreHidden) {
    nlohmann::json node = Node();
    // Index 1 is Spanish in the base node, as the names expected below show.
    node["languages"][1]["isSupported"] = false;
    LocalizationWorld world(WorldOptions{.node = node});
    EXPECT_EQ(world.Service().GetAllLanguageNames(), (std::vector<std::string>{"English", "Arabic"}));
    // A hidden language cannot be found by name either, so it can be neither listed nor chosen.
    EXPECT_EQ(world.Service().GetLanguage("Spanish"), nullptr);
    EXPECT_THROW(world.Service().SetActiveLanguage(std::string_view("Spanish")), std::invalid_argument);
}

TEST(LanguageChoice, DeviceLanguageAndLocales) {
    using Vestra::Localization::DeviceLanguage;
    // For Chinese the script decides when the tag has one, otherwise the region: zh-Hans and zh-CN
    // are simplified, zh-HK and zh-TW traditional. "iw" is the old code for Hebrew. An unknown or
    // empty tag gives "Unknown", not an error.
    const std::pair<const char*, const char*> devices[] = {
        {"de", "German"}, {"de-AT", "German"}, {"zh-Hans", "ChineseSimplified"}, {"zh-CN", "ChineseSimplified"},
        {"zh-TW", "ChineseTraditional"}, {"zh-HK", "ChineseTraditional"}, {"zh-Hant-TW", "ChineseTraditional"},
        {"tr-TR", "Turkish"}, {"iw-IL", "Hebrew"}, {"xx-YY", "Unknown"}, {"", "Unknown"},
    };
    for (const auto& [tag, identifier] : devices)
        EXPECT_EQ(DeviceLanguage::Identifier(DeviceLanguage::FromCulture(Vestra::CultureInfo(tag))), identifier) << tag;
    EXPECT_EQ(DeviceLanguage::Identifier(0), "Afrikaans");
    // The numbers run from 0 to 42, where 42 is "Unknown" itself; 43 is past the end and has no
    // identifier at all.
    EXPECT_EQ(DeviceLanguage::Identifier(42), "Unknown");
    EXPECT_FALSE(DeviceLanguage::Identifier(43));

    using Vestra::Localization::Language;
    // Without a culture tag the locale follows from the language name, so Turkish gives tr-TR. A
    // given tag is normalized, en_gb becoming en-GB. A tag that is not a real locale gives an
    // empty one and does not fall back to the name: English with en-ZZ is empty, not en-US.
    const std::tuple<const char*, const char*, const char*> locales[] = {
        {"English", "en-US", "en-US"}, {"Turkish", "", "tr-TR"}, {"ChineseTraditional", "", "zh-HK"},
        {"English", "en_gb", "en-GB"}, {"English", "xx-YY", ""}, {"English", "en-ZZ", ""},
        {"Klingon", "", ""}, {"English", "not a tag", ""},
    };
    for (const auto& [name, culture, expected] : locales)
        EXPECT_EQ(Language(name, name, culture).GetCultureInfo().Name(), expected) << name << " " << culture;
}

}  // namespace
}  // namespace LocalizationTest
