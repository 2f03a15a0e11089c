#pragma once
#include "fixtures/TestEngine.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
// One run of the game for upgrade tests: a runtime on a data directory with its storage, and the
// registry TarvoSDK carrying DBManager and UpgradeManager, started as the first scene starts them.
// A restart is a new UpgradeRun on the same directory; the old one ends without any save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/UpgradeData.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradesHandler.h"

namespace UpgradeTesting {

using namespace Tarvo::Tech;
using namespace Tarvo::Tech::IdleArcade;

inline std::filesystem::path ShippedContent() { return std::filesystem::path(SALON_SOURCE_DIR) / "content"; }

using Fixtures::TempDir;

using Fixtures::LogCapture;

inline UpgradeData::Config Entry(Upgradable u, GrowthFunction growth, int32_t startingCost, float growthRate,
                                 int32_t linearRate, int32_t maxLevel) {
    UpgradeData::Config c;
    c.Upgradable = u;
    c.GrowthFunction = growth;
    c.StartingCost = startingCost;
    c.GrowthRate = growthRate;
    c.LinearRate = linearRate;
    c.MaxUpgradeLevel = maxLevel;
    return c;
}

inline UpgradeData ShippedData() {
    std::string error;
    auto data = UpgradeData::LoadContent(ShippedContent(), UpgradeData::kDefaultPath, error);
    EXPECT_TRUE(data) << error;
    return data ? *data : UpgradeData{};
}

class UpgradeRun {
public:
    // The model alone: its saves and nothing that moves or shows.
    static Engine::RuntimeSettings Settings() {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        return settings;
    }

    using Configure = std::function<void(Engine::Runtime&, Engine::GameObject& sdk, UpgradeManager&)>;

    // `data` unset: the manager reads the shipped asset itself.
    explicit UpgradeRun(const std::filesystem::path& dataDirectory, std::optional<UpgradeData> data = {},
                        const Configure& configure = {}) {
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = dataDirectory, .contentDirectory = ShippedContent()}, Settings());
        Engine::GameObject& sdk = m_Runtime->CreateGameObject("TarvoSDK");
        sdk.SetActive(false);  // the managers join before the registry wakes and starts them
        m_Runtime->CreateGameObject("DBManager", &sdk).AddComponent<DBManager>();
        UpgradeManager& manager = m_Runtime->CreateGameObject("UpgradeManager", &sdk).AddComponent<UpgradeManager>();
        if (data) manager.m_UpgradeData = *data;
        if (configure) configure(*m_Runtime, sdk, manager);
        sdk.AddComponent<TarvoSDK>();
        sdk.SetActive(true);
        m_Manager = &manager;
    }
    ~UpgradeRun() {
        m_Runtime.reset();
    }
    UpgradeRun(const UpgradeRun&) = delete;
    UpgradeRun& operator=(const UpgradeRun&) = delete;

    Engine::Runtime& Runtime() { return *m_Runtime; }
    UpgradeManager& Manager() { return *m_Manager; }
    Engine::FileStore& Store() {
        return m_Runtime->GetSystem<Engine::StorageService>()->GetFileStore(DBManager::DB_FILE_NAME);
    }
    void BuyLevels(Upgradable u, int count) {
        for (int i = 0; i < count; ++i) m_Manager->IncrementUpgradableLevel(u);
    }

private:
    std::unique_ptr<Engine::Runtime> m_Runtime;
    UpgradeManager* m_Manager = nullptr;
};

// Writes a save file as an earlier run would have left it.
inline void SeedStore(const std::filesystem::path& dataDirectory, const nlohmann::json& records) {
    Engine::Runtime rt(Engine::RuntimeConfig{.dataDirectory = dataDirectory});
    auto& storage = rt.AddSystem<Engine::StorageService>(rt);
    Engine::FileStore& store = storage.GetFileStore(DBManager::DB_FILE_NAME);
    for (auto& [key, value] : records.items()) store.SaveJson(key, value);
    ASSERT_TRUE(store.Flush());
}

}  // namespace UpgradeTesting
