#pragma once
#include "fixtures/TestEngine.h"
#include "fixtures/TempDir.h"
// One run of the game for map tests: a runtime on a data directory with storage, physics,
// navigation and tweens, the registry TarvoSDK carrying DBManager and CurrencyManager, and a
// content folder of small templates and pictures written by the test. A restart is a new MapRun
// on the same folders; the old one ends without any save beyond what the game committed.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIComponents.h"
#include "foundation/DBManager.h"
#include "foundation/RegistryComponents.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/IdleArcadeComponents.h"
#include "idle_arcade/MapMaker.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/MapTileUnlockTrigger.h"
#include "localization/LocalizationComponents.h"

namespace MapTesting {

using namespace Tarvo::Tech;
using namespace Tarvo::Tech::IdleArcade;
using State = IUnlockItem::State;

using Fixtures::TempDir;

// Collects error lines; the sink may be called from the storage writer's thread.
class ErrorCapture {
public:
    ErrorCapture() {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view line) {
            if (level < Engine::LogLevel::Error) return;
            std::lock_guard lock(m_Mutex);
            m_Text += std::string(line) + "\n";
        });
    }
    ~ErrorCapture() { Engine::Log::SetSink({}); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    std::string Text() const {
        std::lock_guard lock(m_Mutex);
        return m_Text;
    }

private:
    mutable std::mutex m_Mutex;
    std::string m_Text;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Pixels as 0xRRGGBBAA, top row first (the picture as it is seen).
inline void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes;
    for (uint32_t p : pixels)
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
    std::filesystem::create_directories(file.parent_path());
    ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, bytes.data(), width * 4), 0) << file;
}

constexpr uint32_t kFloor = 0x336699FF;
constexpr float kSpacing = 4.f;

// Small templates for 4-unit tiles; zone items carry their own trigger and price label.
inline void WriteTemplates(const std::filesystem::path& content) {
    const auto t = content / "templates";
    WriteFile(t / "T_Tile.json",
              R"({"name": "Tile", "components": [{"type": "MapTile", "ItemCollider": {"ref": "floor"}}],
      "children": [{"id": "floor", "name": "Floor", "active": false, "components": [
        {"type": "NavFloor", "m_Size": [4, 0, 4]}, {"type": "BoxCollider", "m_Center": [0, -0.05, 0], "m_Size": [4, 0.1, 4]}]}]})");
    WriteFile(t / "T_Display.json", R"({"name": "Display"})");
    WriteFile(
        t / "T_Wall.json",
        R"({"name": "Wall", "components": [{"type": "NavObstacle", "m_Center": [0, 1, 0], "m_Size": [4, 2, 0.4]}]})");
    WriteFile(t / "T_Trigger.json", R"({"name": "Trigger", "layer": 31, "components": [
        {"type": "BoxCollider", "m_IsTrigger": true, "m_Center": [0, 0.5, 0], "m_Size": [2, 1, 2]},
        {"type": "MapTileUnlockTrigger", "m_ReductionSpeed": -1}]})");
    WriteFile(t / "T_Label.json",
              R"({"id": "label", "name": "Label", "components": [{"type": "UnlockUI", "CoinTMP": {"ref": "text"}}],
      "children": [{"id": "text", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    WriteFile(t / "T_Zone.json", R"({"id": "item", "name": "Zone", "components": [{"type": "PlaceholderZone",
        "UnlockTrigger": {"ref": "trigger"}, "UnlockUI": {"ref": "label"}, "DisplayObject": {"ref": "model"},
        "m_ZoneCollider": {"ref": "zone"}}],
      "children": [{"id": "model", "name": "Model"},
        {"id": "zone", "name": "ZoneVolume", "layer": 31, "components": [
          {"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [1, 1, 1]}, {"type": "ZoneCollider", "m_ZoneItem": {"ref": "item"}}]},
        {"template": "T_Trigger", "id": "trigger", "overrides": [{"type": "MapTileUnlockTrigger",
          "ItemsToUnlock": [{"ref": "item"}], "UnlockUI": {"ref": "label"}}]},
        {"template": "T_Label", "id": "label"}]})");
}

// A configuration of one colour on the test templates, for the picture "Maps/Test".
inline MapObject TestMap() {
    MapObject m;
    m.MapTexture = "Maps/Test";
    m.Spacing = kSpacing;
    m.UnlockUITemplate = "T_Label";
    m.TriggerTemplate = "T_Trigger";
    m.BoundaryObject = "T_Wall";
    m.ColorSettings.push_back({Engine::Color::FromBytes(0x33, 0x66, 0x99), "T_Tile", "T_Display"});
    return m;
}

inline TileUnlockSettings Group(std::vector<int32_t> tiles, int32_t cost, int32_t dependent, bool lazy = false) {
    TileUnlockSettings g;
    g.TileNumbers = std::move(tiles);
    g.Cost = cost;
    g.DependentTile = dependent;
    g.LazyUnlock = lazy;
    return g;
}

struct RunOptions {
    float frameDeltaTime = 1.f / 60.f;
    std::filesystem::path contentDirectory;  // empty: the test's own
};

class MapRun {
public:
    MapRun(const std::filesystem::path& content, const std::filesystem::path& data, float frameDeltaTime) {
        // The floor, its triggers and their tweens: no screen, no player input, no effects.
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.ui = settings.input = settings.effects = settings.display = false;
        settings.physics = settings.navigation = true;
        Engine::NavigationSettings nav;
        nav.build.cellSize = 0.2f;
        settings.navigationSettings = nav;
        m_Runtime = Fixtures::BuildRuntime(Engine::RuntimeConfig{.frameDeltaTime = frameDeltaTime,
                                                                 .fixedDeltaTime = frameDeltaTime,
                                                                 .dataDirectory = data,
                                                                 .contentDirectory = content},
                                           settings);
        Engine::Runtime& rt = *m_Runtime;
        Engine::RegisterPhysicsComponents(rt.Components());
        Engine::RegisterNavigationComponents(rt.Components());
        Engine::RegisterUIComponents(rt.Components());
        RegisterRegistryComponents(rt.Components());
        Vestra::Localization::RegisterLocalizationComponents(rt.Components());
        RegisterIdleArcadeComponents(rt.Components());

        Engine::GameObject& sdk = rt.CreateGameObject("TarvoSDK");
        sdk.SetActive(false);  // the managers join before the registry wakes and starts them
        m_DB = &rt.CreateGameObject("DBManager", &sdk).AddComponent<DBManager>();
        m_Currency = &rt.CreateGameObject("CurrencyManager", &sdk).AddComponent<CurrencyManager>();
        sdk.AddComponent<TarvoSDK>();
        sdk.SetActive(true);
    }
    ~MapRun() {
        m_Runtime.reset();
    }
    MapRun(const MapRun&) = delete;
    MapRun& operator=(const MapRun&) = delete;

    Engine::Runtime& Runtime() { return *m_Runtime; }
    DBManager& DB() { return *m_DB; }
    CurrencyManager& Wallet() { return *m_Currency; }
    int Coins() { return m_Currency->GetCurrencyCount(Currency::COINS); }
    void SetCoins(int coins) { m_Currency->SetCurrencyCount(Currency::COINS, coins); }
    void Step(int frames = 1) { m_Runtime->RunFrames(frames); }

    // A builder object with `config`, generated, reset to a new game and restored from the save,
    // as the salon scene's load does it.
    MapMaker& Build(const MapObject& config) {
        Engine::GameObject& object = m_Runtime->CreateGameObject("Map");
        MapMaker& maker = object.AddComponent<MapMaker>();
        maker.m_MapObject = config;
        EXPECT_TRUE(maker.GenerateFromMap()) << maker.LastError();
        maker.ResetToInitialState();
        if (MapManager* map = maker.GetMapManager()) map->RestoreMapState();
        return maker;
    }

private:
    std::unique_ptr<Engine::Runtime> m_Runtime;
    DBManager* m_DB = nullptr;
    CurrencyManager* m_Currency = nullptr;
};

class MapTest : public ::testing::Test {
protected:
    MapTest() { WriteTemplates(m_Content.Path()); }

    // A run on the data directory as the previous run left it.
    MapRun& Start(float frameDeltaTime = 1.f / 60.f) {
        m_FrameDeltaTime = frameDeltaTime;
        m_Run.reset();
        m_Run = std::make_unique<MapRun>(m_Content.Path(), m_Data.Path(), frameDeltaTime);
        return *m_Run;
    }
    // A first start on an empty data directory, for each case of a table.
    MapRun& StartFresh(float frameDeltaTime = 1.f / 60.f) {
        m_Run.reset();
        for (auto& entry : std::filesystem::directory_iterator(m_Data.Path()))
            std::filesystem::remove_all(entry.path());
        return Start(frameDeltaTime);
    }
    MapRun& Restart() { return Start(m_FrameDeltaTime); }
    MapRun& Run() { return *m_Run; }

    // Pixels top row first, as WritePng takes them.
    void WritePicture(int width, int height, const std::vector<uint32_t>& pixels,
                      const std::string& name = "Maps/Test") {
        WritePng(m_Content.Path() / "resources" / (name + ".png"), width, height, pixels);
    }
    void WriteFloor(int width, int height) {
        WritePicture(width, height, std::vector<uint32_t>(width * height, kFloor));
    }

    TempDir m_Content{"map-content"};
    TempDir m_Data{"map-data"};
    std::unique_ptr<MapRun> m_Run;
    float m_FrameDeltaTime = 1.f / 60.f;
};

}  // namespace MapTesting
