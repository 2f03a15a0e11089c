/*
 * Checks how the game's constant config is read, indexed and queried. JSON goes into the fixture's
 * content and comes back through FieldCodec or a whole scene load; InitGameDB then builds the
 * lookups that are queried by world, zoning item or label. Duplicates are caught by the reader for
 * JSON and by InitGameDB for entries added in code. The last test runs the same reader over the
 * shipped content folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "FoundationFixture.h"
#include "engine/scene/RecordReader.h"

using namespace Tarvo::Tech;

namespace {

class GameConstantTest : public testing::Test {
protected:
    // The templates give prefab names in the configs a file to refer to. An empty body is enough:
    // the prefab is still named "Stack".
    void SetUp() override {
        fx.Start();
        for (const char* t : {"Plant", "Sofa", "Lamp", "Stack"}) fx.Write(std::string("templates/") + t + ".json", "{}");
    }
    // Reads config/GameConstant.json as a scene field would; the error when it fails.
    std::string Read(const std::string& json, GameConstant& out) {
        // Written with the extension but read without it, so the reader has to add ".json" itself.
        // An empty return means success, which lets callers compare with "" and see the reason on
        // failure.
        fx.Write("config/GameConstant.json", json);
        Engine::FieldContext ctx;
        ctx.runtime = &fx.Runtime();
        bool ok = Engine::FieldCodec<GameConstant>::Read("config/GameConstant", out, ctx);
        return ok ? std::string() : ctx.error;
    }

    FoundationFixture fx;
};

// World 0 has three items for type 4 and an empty list for type 5, world 2 has one item for type
// 4, and world 1 is absent.
constexpr const char* WORLDS = R"({"LoggingLevel": "None", "OverrideWorldIndex": -1,
    "WorldToZoningItemConfigs": [
        {"WorldType": 0, "ZoningTypeToItemConfigs": [{"ZoningItemType": 4, "ItemPrefabs": ["Plant", "Sofa", "Lamp"]},
                                                     {"ZoningItemType": 5, "ItemPrefabs": []}]},
        {"WorldType": 2, "ZoningTypeToItemConfigs": [{"ZoningItemType": 4, "ItemPrefabs": ["Lamp"]}]}],
    "InteractableDB": [{"InteractableType": "MoneyStack_3x", "Prefab": "Stack"}]})";

}  // namespace

// Indexes count from zero and point at the later duplicate: types 3, 1, 3 give entry [2]. One case
// writes the same interactable as 0 and by name, so duplicates must be compared after decoding. A
// misspelt key is an error too, not silently ignored.
TEST_F(GameConstantTest, RepeatedTypesAreErrorsNamingTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* entry;
    };
    for (const Case& c : {
             Case{R"({"WorldToZoningItemConfigs": [{"WorldType": 3}, {"WorldType": 1}, {"WorldType": 3}]})",
                  "WorldToZoningItemConfigs[2]: world 3 is repeated"},
             Case{R"({"InteractableDB": [{"InteractableType": 0, "Prefab": "Stack"}, {"InteractableType": "MoneyStack_3x"}]})",
                  "InteractableDB[1]: interactable type 0 is repeated"},
             Case{R"({"WorldToZoningItemConfigs": [{"WorldType": 0, "ZoningTypeToItemConfigs": [{"ZoningItemType": 1}, {"ZoningItemType": 1}]}]})",
                  "ZoningTypeToItemConfigs[1]: zoning item type 1 is repeated"},
             Case{R"({"InteractableDB": [{"InteractableType": "Coins"}]})", "InteractableDB[0]: \"InteractableType\": names no interactable type"},
             Case{R"({"UseWorldSytem": true})", "unknown key \"UseWorldSytem\""},
         }) {
        GameConstant g;
        std::string error = Read(c.json, g);
        EXPECT_NE(error.find("config/GameConstant.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.entry), std::string::npos) << error;
    }
}

TEST_F(GameConstantTest, RepeatedWorldStopsTheSceneLoadWithTheReason) {
    fx.Write("config/GameConstant.json", R"({"WorldToZoningItemConfigs": [{"WorldType": 3}, {"WorldType": 3}]})");
    EXPECT_FALSE(fx.Load("Game", ControllerScene(R"("m_GameConstant": "config/GameConstant")")));
    EXPECT_NE(fx.Error().find("WorldToZoningItemConfigs[1]: world 3 is repeated"), std::string::npos) << fx.Error();
    EXPECT_EQ(GameController::ExistingInstance(), nullptr);
}

TEST_F(GameConstantTest, RepeatedTypeAddedInCodeIsThrownByInitGameDB) {
    GameConstant g;
    g.Source = "config/Code.json";
    // Entries assigned in code bypass the JSON reader, so InitGameDB has to check them itself.
    // After the throw the type must not be found either.
    g.InteractableDB = {{InteractableTypes::MoneyStack_3x, {}}, {InteractableTypes::MoneyStack_3x, {}}};
    EXPECT_THROW(g.InitGameDB(nullptr), std::invalid_argument);
    EXPECT_THROW(g.GetPrefabForInteractable(InteractableTypes::MoneyStack_3x), std::out_of_range);
}

TEST_F(GameConstantTest, LookupsFindConfiguredEntriesAndThrowOnMissingKeys) {
    GameConstant g;
    ASSERT_EQ(Read(WORLDS, g), "");
    g.InitGameDB(nullptr);
    EXPECT_EQ(g.LoggingLevel, LoggingLevel::None);
    EXPECT_EQ(g.GetPrefabForInteractable(InteractableTypes::MoneyStack_3x).name, "Stack");
    EXPECT_EQ(g.GetProbableZoningItemsFor(WorldTypes{2}, ZoningItemTypes{4}).size(), 1u);
    EXPECT_THROW(g.GetProbableZoningItemsFor(WorldTypes{1}, ZoningItemTypes{4}), std::out_of_range);
    // World 2 has no type 5 at all, so this throws; the empty list in world 0 counts as
    // configured.
    EXPECT_THROW(g.GetProbableZoningItemsFor(WorldTypes{2}, ZoningItemTypes{5}), std::out_of_range);
    EXPECT_THROW(g.GetPaletteForWorld(WorldTypes{7}), std::out_of_range);
    EXPECT_THROW(g.GetPaletteMaterialConfigForLabel("Floor"), std::out_of_range);
}

// Unlike a repeated world, a palette label unknown to the settings does not stop the load; it is
// only logged as an error.
TEST_F(GameConstantTest, WorldPaletteLabelMissingFromSettingsIsReportedAtCreation) {
    fx.Write("palettes/Odd.json", R"({"colorConfigs": [{"Label": "Roof", "Color": "#FFFFFF"}]})");
    fx.Write("config/Settings.json", R"({"colorConfig": [{"Label": "Floor", "Material": "F", "ShaderFieldName": "_Color"}]})");
    fx.Write("config/GameConstant.json", R"({"WorldToZoningItemConfigs": [{"WorldType": 0, "WorldPalette": "palettes/Odd"}]})");
    LogCapture log;
    ASSERT_TRUE(fx.Load("Game", ControllerScene(R"("m_GameConstant": "config/GameConstant", "m_PaletteSettings": "config/Settings")")))
        << fx.Error();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"palettes/Odd.json", "\"Roof\"", "config/Settings.json"}));
}

TEST_F(GameConstantTest, ZoningItemsAreDrawnUniformlyFromTheCurrentWorld) {
    GameConstant g;
    ASSERT_EQ(Read(WORLDS, g), "");
    g.InitGameDB(nullptr);
    GameController& game = *GameController::Instance();
    std::map<std::string, int> drawn;
    // With the override at -1 the draw comes from world 0. Three equally likely names in 300 draws
    // average 100 each with a standard deviation near 8, so a count of 60 or less is very unlikely
    // by chance.
    for (int i = 0; i < 300; ++i) ++drawn[game.RandomObjectForZoningItem(g, ZoningItemTypes{4}).name];
    ASSERT_EQ(drawn.size(), 3u);
    for (auto& [name, count] : drawn) EXPECT_GT(count, 60) << name;
    EXPECT_FALSE(game.RandomObjectForZoningItem(g, ZoningItemTypes{5}));

    // The override takes effect on the next draw, without another InitGameDB.
    g.OverrideWorldIndex = 2;
    EXPECT_EQ(game.RandomObjectForZoningItem(g, ZoningItemTypes{4}).name, "Lamp");
    EXPECT_EQ(static_cast<int>(game.CurrentWorld()), 2);
}

TEST(ShippedContent, GameConstantSettingsAndPalettesLoadAndAgreeOnLabels) {
    Engine::RuntimeConfig config;
    config.contentDirectory = std::filesystem::path(SALON_SOURCE_DIR) / "content";
    Engine::Runtime rt(config);
    Engine::FieldContext ctx;
    ctx.runtime = &rt;
    GameConstant constant;
    std::optional<PaletteSettings> settings;
    ASSERT_TRUE(Engine::FieldCodec<GameConstant>::Read("config/GameConstant", constant, ctx)) << ctx.error;
    ASSERT_TRUE(Engine::FieldCodec<std::optional<PaletteSettings>>::Read("config/PaletteSettings", settings, ctx)) << ctx.error;
    // The settings go in first because CheckPaletteLabels below receives only the palette.
    ASSERT_NO_THROW(constant.InitGameDB(&*settings));
    int palettes = 0;
    for (const auto& file : std::filesystem::directory_iterator(config.contentDirectory / "palettes")) {
        Palette palette;
        const std::string path = "palettes/" + file.path().filename().string();
        ASSERT_TRUE(Engine::FieldCodec<Palette>::Read(path, palette, ctx)) << ctx.error;
        EXPECT_NO_THROW(constant.CheckPaletteLabels(palette)) << path;
        ++palettes;
    }
    // Keeps an empty folder from passing because the loop had nothing to check.
    EXPECT_GE(palettes, 1);
}
