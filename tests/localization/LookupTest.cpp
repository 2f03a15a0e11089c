#include <gtest/gtest.h>

#include "LocalizationTestWorld.h"

namespace LocalizationTest {
namespace {

using Engine::LogLevel;

struct LookupCase {
    const char* name;
    std::string key;
    std::optional<std::string> language;  // none: the active language (English)
    std::optional<std::vector<std::string>> values;  // given: the format form
    bool debug;
    std::string text;
    bool found;
    std::string warning;  // empty: none expected
};

TEST(Lookup, TextsByKeyLanguageAndFormat) {
    nlohmann::json node = Node();
    node["languageTranslationsCollection"]["english"]["unbalanced"] = "Win {0 coins";
    node["languageTranslationsCollection"]["english"]["stray"] = "Win } coins";
    node["languageTranslationsCollection"]["english"]["braces"] = "{{{0}}}";
    const std::vector<LookupCase> cases = {
        {"found", "hello", std::nullopt, std::nullopt, false, "Hello", true, ""},
        {"other language, name in any case", "hello", "SPANISH", std::nullopt, false, "Hola", true, ""},
        {"empty key", "", std::nullopt, std::nullopt, false, "", false, ""},
        {"empty key with debug info", "", std::nullopt, std::nullopt, true, "key is empty", false, ""},
        {"missing key", "nope", std::nullopt, std::nullopt, false, "nope", false, "Key 'nope' not found in localization data for 'English'"},
        {"missing key with debug info", "nope", "Arabic", std::nullopt, true, "key not found in lang Arabic / nope", false,
         "Key 'nope' not found in localization data for 'Arabic'"},
        {"missing language", "hello", "German", std::nullopt, false, "hello", false, "Language passed to 'TryGetString' is null."},
        {"missing language with debug info", "hello", "German", std::nullopt, true, "language is null / hello", false,
         "Language passed to 'TryGetString' is null."},
        {"one placeholder", "level", std::nullopt, std::vector<std::string>{"5"}, false, "LEVEL 5", true, ""},
        {"doubled braces are literal", "braces", std::nullopt, std::vector<std::string>{"7"}, false, "{7}", true, ""},
        {"unbalanced brace: raw text", "unbalanced", std::nullopt, std::vector<std::string>{"5"}, false, "Win {0 coins", true,
         "Text 'unbalanced' of 'English' cannot be formatted"},
        {"stray closing brace: raw text", "stray", std::nullopt, std::vector<std::string>{"5"}, false, "Win } coins", true,
         "Text 'stray' of 'English' cannot be formatted"},
        {"placeholder without a value: raw text", "coins", std::nullopt, std::vector<std::string>{}, false, "{0} coins", true,
         "Text 'coins' of 'English' cannot be formatted"},
        {"format of a missing key", "nope", std::nullopt, std::vector<std::string>{"5"}, false, "nope", false,
         "Key 'nope' not found in localization data for 'English'"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json n = node;
        n["returnDebugInfoInLocalizedStrings"] = c.debug;
        LocalizationWorld world(WorldOptions{.node = n});
        LocalizationService& service = world.Service();
        const size_t warningsBefore = world.Logs().Count(LogLevel::Warning) + world.Logs().Count(LogLevel::Error);
        std::string text;
        bool found;
        if (c.values) {
            found = service.TryGetStringFormat(c.key, text, *c.values);
            EXPECT_EQ(service.GetStringFormat(c.key, *c.values), c.text);
        } else if (c.language) {
            found = service.TryGetString(c.key, std::string_view(*c.language), text);
            EXPECT_EQ(service.GetString(c.key, std::string_view(*c.language)), c.text);
        } else {
            found = service.TryGetString(c.key, text);
            EXPECT_EQ(service.GetString(c.key), c.text);
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(found, c.found);
        if (c.warning.empty())
            EXPECT_EQ(world.Logs().Count(LogLevel::Warning) + world.Logs().Count(LogLevel::Error), warningsBefore)
                << world.Logs().All();
        else
            EXPECT_TRUE(world.Logs().Has(LogLevel::Warning, {c.warning})) << world.Logs().All();
    }
}

TEST(Lookup, WithoutLanguagesKeysAreShown) {
    nlohmann::json node = Node();
    node["languages"] = nlohmann::json::array();
    LocalizationWorld world(WorldOptions{.node = node});
    EXPECT_EQ(world.Service().ActiveLanguage(), nullptr);
    EXPECT_EQ(world.Service().GetString("hello"), "hello");
    EXPECT_EQ(world.Service().GetStringFormat("level", {"5"}), "level");
    EXPECT_TRUE(world.Logs().Has(LogLevel::Warning, {"Language passed to 'TryGetStringFormat' is null."}));
    EXPECT_TRUE(world.Service().GetAllStrings().empty());
}

TEST(Lookup, AllStringsOfALanguageInTreeOrder) {
    LocalizationWorld world;
    EXPECT_EQ(world.Service().GetAllStrings(), (std::vector<std::string>{"{0} coins", "Hello", "LEVEL {0}"}));
    EXPECT_EQ(world.Service().GetAllLocales("Spanish"), (std::vector<std::string>{"Hola", "NIVEL {0}"}));
    EXPECT_TRUE(world.Service().GetAllStrings(nullptr).empty());
}

}  // namespace
}  // namespace LocalizationTest
