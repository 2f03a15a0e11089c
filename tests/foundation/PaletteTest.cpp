/*
 * Checks which palette a loaded scene picks and what applying it changes. Settings map a label to
 * a material and shader field, a palette maps the same label to a value, and the scene's
 * PaletteManager brings the two together during the load. The choice comes from an override, the
 * level's world or a loop list whose position is kept in preferences between loads. Tests
 * therefore set preferences and write configs before loading, then look at the manager, the
 * materials and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/PaletteUtil.h"

using namespace Tarvo::Tech;

namespace {

GameController* Game() { return GameController::ExistingInstance(); }

// Floor and Gloss point at different fields of the same material, so applying one must not disturb
// the other.
constexpr const char* SETTINGS = R"({
    "colorConfig": [{"Label": "Floor", "Material": "FloorMat", "ShaderFieldName": "_Color"}],
    "textureConfig": [{"Label": "Wall", "Material": "WallMat", "ShaderFieldName": "_MainTex"}],
    "floatConfig": [{"Label": "Gloss", "Material": "FloorMat", "ShaderFieldName": "_Glossiness"}]})";

// Only the floor colour and gloss vary, which lets a test recognise the applied palette by its
// floor. Fog is given as hex text and ambient light as an array, so both colour notations are
// read.
std::string PaletteJson(const std::string& floor, float gloss) {
    return R"({"colorConfigs": [{"Label": "Floor", "Color": ")" + floor + R"("}],
               "textureConfigs": [{"Label": "Wall", "Texture": "Paper"}],
               "floatConfigs": [{"Label": "Gloss", "Value": )" + std::to_string(gloss) + R"(}],
               "particlePrefabConfigs": [{"Label": "Confetti", "ParticlePrefab": "Burst"}],
               "fogColor": "#FF0000", "ambientLightColor": [0, 0, 1]})";
}

class PaletteTest : public testing::Test {
protected:
    void SetUp() override {
        fx.Start();
        fx.Write("config/PaletteSettings.json", SETTINGS);
        fx.Write("config/Standard.json", R"({"UseStandardPalette": true})");
        fx.Write("templates/Burst.json", R"({"name": "Burst"})");
        fx.Write("palettes/P0.json", PaletteJson("#000000", 0.0f));
        fx.Write("palettes/P1.json", PaletteJson("#FF0000", 0.5f));
        fx.Write("palettes/P2.json", PaletteJson("#00FF00", 1.0f));
        // No entry in SETTINGS has the label Ceiling.
        fx.Write("palettes/Bad.json", R"({"colorConfigs": [{"Label": "Ceiling", "Color": "#FFFFFF"}]})");
    }
    // Builds the scene in pieces: the first leaves the objects array open, and the return closes
    // it. An empty first argument leaves the Palettes object out. The fields are pasted in after a
    // comma, so pass them without a leading or trailing one.
    std::string Scene(const std::string& paletteManagerFields, const std::string& gameConstant = "config/Standard") {
        std::string scene = R"({"objects": [{"name": "GameController", "components": [{"type": "GameController",
            "m_GameConstant": ")" + gameConstant + R"(", "m_PaletteSettings": "config/PaletteSettings"},
            {"type": "LevelEventLog"}]})";
        if (!paletteManagerFields.empty())
            scene += R"(, {"name": "Palettes", "components": [{"type": "PaletteManager", )" + paletteManagerFields + "}]}";
        return scene + "]}";
    }
    PaletteManager* Palettes() { return PaletteManager::Instance(); }

    FoundationFixture fx;
};

}  // namespace

TEST_F(PaletteTest, FreshInstallChangesPaletteAtLevelsSixElevenSixteenAndWrapsToTheFirst) {
    fx.Write("scenes/Game.json", Scene(R"("palettesToLoop": ["palettes/P0", "palettes/P1", "palettes/P2"])"));
    std::vector<std::string> used;
    // Each load acts as a new session that shares only the preferences. With no interval in the
    // scene, the default of five levels applies: index 0 for levels 1 to 5, then 1 at level 6, 2
    // at level 11 and back to 0 at level 16. Level 17 leaves the stored change level at 16.
    for (int level = 1; level <= 17; ++level) {
        fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, level);
        ASSERT_TRUE(fx.LoadScene("Game")) << fx.Error();
        ASSERT_TRUE(Palettes()->paletteObject);
        used.push_back(Palettes()->paletteObject->Source);
    }
    std::vector<std::string> expected;
    for (int level = 1; level <= 17; ++level)
        expected.push_back(level < 6 ? "palettes/P0.json" : level < 11 ? "palettes/P1.json" : level < 16 ? "palettes/P2.json" : "palettes/P0.json");
    EXPECT_EQ(used, expected);
    EXPECT_EQ(fx.Prefs().GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER), 16);
    EXPECT_EQ(fx.Prefs().GetInt(Constants::KEY_PALETTE_INDEX), 0);
}

TEST_F(PaletteTest, AppliedPaletteSetsTheLabelledMaterialPropertiesFogAndAmbientLight) {
    ASSERT_TRUE(fx.Load("Game", Scene(R"("overridePalette": "palettes/P1")"))) << fx.Error();
    const Engine::Material* floor = fx.Materials().FindMaterial("FloorMat");
    const Engine::Material* wall = fx.Materials().FindMaterial("WallMat");
    ASSERT_TRUE(floor && wall);
    // Colours given without alpha come out opaque: "#FF0000" reads as (1, 0, 0, 1).
    EXPECT_EQ(floor->GetColor("_Color"), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(floor->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(wall->GetTexture("_MainTex"), "Paper");
    EXPECT_EQ(fx.Materials().FogColor(), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(fx.Materials().AmbientLight(), Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(Palettes()->ParticlePrefabFromPalette(Particles::Confetti).name, "Burst");
    // The palette has no Upgrade entry, so the lookup gives an empty prefab rather than an error.
    EXPECT_FALSE(Palettes()->ParticlePrefabFromPalette(Particles::Upgrade));
}

TEST_F(PaletteTest, LabelMissingFromSettingsIsReportedWithFileAndLabelAndChangesNothing) {
    LogCapture log;
    ASSERT_TRUE(fx.Load("Game", Scene(R"("overridePalette": "palettes/Bad")"))) << fx.Error();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"palettes/Bad.json", "\"Ceiling\"", "config/PaletteSettings.json"}));
    // The bad palette is refused before any material is created, yet the level still starts.
    EXPECT_TRUE(fx.Materials().Materials().empty());
    EXPECT_EQ(fx.Progression("start"), std::vector<std::string>{"Level-1"});

    Palette bad;
    // A palette built in code has no file, so the test sets the source that the message must name.
    // The unknown label sits in the float list here, where the file case used the colour list.
    bad.Source = "palettes/Inline";
    bad.floatConfigs.push_back({"Shine", 1.f});
    try {
        PaletteUtil::ApplyPallete(Game()->GetGameConstant(), nullptr, bad);
        ADD_FAILURE() << "an unknown label must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("palettes/Inline"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"Shine\""), std::string::npos) << e.what();
    }
}

TEST_F(PaletteTest, SceneWithoutPaletteManagerSkipsPaletteWork) {
    LogCapture log;
    ASSERT_TRUE(fx.Load("Game", Scene(""))) << fx.Error();
    fx.Runtime().Step();
    EXPECT_EQ(PaletteManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(fx.Progression("start"), std::vector<std::string>{"Level-1"});
}

// Level 21 falls in world 1, whose palette P2 must win over the loop list holding P1.
TEST_F(PaletteTest, WorldSystemUsesThePaletteOfTheLevelsWorld) {
    fx.Write("config/Worlds.json", R"({"UseWorldSystem": true, "WorldToZoningItemConfigs": [
        {"WorldType": 0, "WorldPalette": "palettes/P0"}, {"WorldType": 1, "WorldPalette": "palettes/P2"}]})");
    fx.Write("scenes/Game.json", Scene(R"("palettesToLoop": ["palettes/P1"])", "config/Worlds"));
    fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 21);
    ASSERT_TRUE(fx.LoadScene("Game")) << fx.Error();
    EXPECT_EQ(static_cast<int>(Game()->CurrentWorld()), 1);
    EXPECT_EQ(Palettes()->paletteObject->Source, "palettes/P2.json");
    EXPECT_EQ(fx.Materials().FindMaterial("FloorMat")->GetColor("_Color"), Engine::Color(0, 1, 0, 1));
}

// An interval alone gives nothing to choose from; the scene still loads and the problem is logged.
TEST_F(PaletteTest, EmptyLoopListWithoutWorldsOrOverrideIsAnError) {
    LogCapture log;
    ASSERT_TRUE(fx.Load("Game", Scene(R"("loopPaletteEvery": 5)"))) << fx.Error();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"palettesToLoop is empty"}));
}
