#include <gtest/gtest.h>

#include "LocalizationTestWorld.h"
#include "localization/LanguageTranslationsCollection.h"

namespace LocalizationTest {
namespace {

using Engine::LogLevel;

TEST(TranslationData, ShippedFilesWinOverAnOlderInstall) {
    // An older build seeded the store with its texts, and had no files.
    nlohmann::json node = Node();
    node["languageTranslationsCollection"]["english"]["hello"] = "Old hello";
    node["languageTranslationsCollection"]["english"]["retired"] = "Gone";
    LocalizationWorld world(WorldOptions{.node = node});
    EXPECT_EQ(world.Service().GetString("hello"), "Old hello");

    WorldOptions newer{.node = node};
    newer.translationFiles = {{"english.json", R"({"hello": "New hello", "added": "Added"})"}};
    world.Restart(newer);
    EXPECT_EQ(world.Service().GetString("hello"), "New hello");
    EXPECT_EQ(world.Service().GetString("added"), "Added");
    EXPECT_EQ(world.Service().GetString("retired"), "retired");  // the language's texts are the file's
    EXPECT_EQ(world.Service().GetString("hello", std::string_view("Spanish")), "Hola");  // no file: the store's
}

TEST(TranslationData, ShippedLanguagesReachAnOlderInstall) {
    // The older build knew English only; the new one ships Turkish too, with its fonts.
    nlohmann::json older = Node();
    older["languages"] = {Lang("English", "en-US")};
    nlohmann::json shipped = Node();
    shipped["languages"].push_back(Lang("Turkish", "tr-TR"));
    shipped["fontsConfiguration"] = {{{"fontName", "DejaVu Sans"}, {"lineHeightOffset", 2.0}}};
    shipped["defaultLanguage"] = "Turkish";  // not a definition: the store's value stays
    LocalizationWorld world(WorldOptions{.node = older, .deviceLocale = "tr-TR", .shippedNode = shipped});
    EXPECT_EQ(world.ActiveName(), "Turkish");
    EXPECT_EQ(world.Service().GetAllLanguageNames().size(), 4u);
    EXPECT_EQ(world.Service().ConfigNode().defaultLanguage, "English");
    float offset = 0;
    EXPECT_TRUE(world.Service().TryGetLineHeightOffset(Engine::Font::UI(), offset));
    EXPECT_FLOAT_EQ(offset, 2.0f);
}

TEST(TranslationData, MalformedDataIsSkippedByLanguageAndKey) {
    nlohmann::json node = Node();
    node["languageTranslationsCollection"]["spanish"] = "not an object";
    node["languageTranslationsCollection"]["arabic"]["number"] = 5;
    WorldOptions options{.node = node};
    options.translationFiles = {
        {"english.json", "{\"hello\": \"Hi\", \"count\": 5, \"broken\": \"caf\xC3\", \"nested\": {\"a\": \"b\"}, \"after\": \"ok\"}"},
        {"turkish.json", "[\"a list\"]"},
        {"german.json", "{\"hello\": "},
    };
    LocalizationWorld world(options);
    LocalizationService& service = world.Service();
    EXPECT_EQ(service.GetString("hello"), "Hi");
    EXPECT_EQ(service.GetString("after"), "ok");
    EXPECT_EQ(service.GetString("count"), "count");
    EXPECT_EQ(service.GetString("broken"), "broken");
    EXPECT_EQ(service.GetString("hello", std::string_view("Spanish")), "hello");
    EXPECT_EQ(service.GetString("hello", std::string_view("Arabic")), "مرحبا");
    const auto& logs = world.Logs();
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"Translation 'count' of 'english' skipped", "not a string"})) << logs.All();
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"Translation 'nested' of 'english' skipped", "not a string"}));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"Translation 'broken' of 'english' skipped", "not valid UTF-8"}));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"Translation 'number' of 'arabic' skipped"}));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"Translations of 'spanish' skipped"}));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"turkish.json", "not an object of texts"}));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"german.json", "skipped"}));
}

TEST(TranslationData, WritingSkipsNamelessLanguagesAndKeylessPairs) {
    using namespace Vestra::Localization;
    LanguageTranslationsCollection collection{{{"English", {{"a", "A"}, {"", "lost"}}}, {"", {{"b", "B"}}}}};
    EXPECT_EQ(collection.ToTree(), nlohmann::json({{"english", {{"a", "A"}}}}));
}

struct NbidiCase {
    const char* name;
    std::optional<std::string> file;
    LogLevel level;
    std::string_view message;
    std::string_view more = {};  // also in the same line
};

TEST(TranslationData, BidiOptionsFile) {
    const std::vector<NbidiCase> cases = {
        {"missing", std::nullopt, LogLevel::Error, "Could not find nbidi asset under Localization/nbidi!"},
        {"malformed", "{\"shaping\": ", LogLevel::Error, "Could not read nbidi data.\n", "at field"},
        {"not an object", "[1]", LogLevel::Error, "Could not read nbidi data.\nit holds array, not an object"},
        {"another Unicode version", R"({"unicodeVersion": "15.1.0"})", LogLevel::Warning, "15.1.0", "10.0.0"},
        {"a bad value", R"({"shaping": "yes"})", LogLevel::Warning, "nbidi.json", "shaping"},
    };
    for (const NbidiCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalizationWorld world(WorldOptions{.nbidi = c.file});
        EXPECT_TRUE(world.Logs().Has(c.level, {c.message, c.more})) << world.Logs().All();
        // Start-up went on with the defaults: Arabic is still shaped.
        EXPECT_EQ(world.Service().ApplyBiDi("\u0644\u0627"), "\uFEFB\u200F");
        EXPECT_EQ(world.ActiveName(), "English");
    }
    LocalizationWorld unshaped(WorldOptions{.nbidi = R"({"shaping": false})"});
    EXPECT_EQ(unshaped.Service().ApplyBiDi("\u0644\u0627"), "\u0627\u0644\u200F");
}

}  // namespace
}  // namespace LocalizationTest
