#pragma once
// A salon run for the player's tests: physics and navigation on a flat floor, the shipped
// content folder (player, item and zone templates), every component type registered, and the
// player's singletons reset around each run.
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/EventJournal.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradesHandler.h"
#include "salon/OnboardingManager.h"
#include "salon/PlayerController.h"
#include "screens/CameraSwitcher.h"
#include "tests/salon/SalonKinds.h"
#include "tests/salon/SalonRun.h"

namespace PlayerTesting {

using namespace SalonTesting;

inline std::filesystem::path ShippedContent() { return std::filesystem::path(SALON_SOURCE_DIR) / "content"; }

class PlayerRun {
public:
    explicit PlayerRun(const std::filesystem::path& data) {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.physics = settings.navigation = true;
        Engine::NavigationSettings nav;
        nav.build.cellSize = 0.2f;  // a bare floor needs no finer surface
        settings.navigationSettings = nav;
        m_Run = std::make_unique<SalonRun>(data, ShippedContent(), settings);
        Engine::Runtime& rt = m_Run->Runtime();
        RegisterKindsUpToSalon(rt.Components());
        m_Journal = &rt.AddSystem<Engine::EventJournal>(rt);
        Engine::GameObject& floor = rt.CreateGameObject("Floor");
        floor.AddComponent<Engine::NavFloor>().SetSize({40, 0, 40});
    }
    ~PlayerRun() {
        m_Run.reset();
    }
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    Engine::Runtime& Runtime() { return m_Run->Runtime(); }
    SalonRun& Salon() { return *m_Run; }
    Engine::EventJournal& Journal() { return *m_Journal; }
    void RunFor(double seconds) { m_Run->RunFor(seconds); }

    // An instance of a shipped template; fails the test when it cannot be built.
    Engine::GameObject& Make(const std::string& templateName, Engine::Vector3 position = {}) {
        Engine::InstantiateResult made = Engine::Instantiate(Runtime(), templateName, nullptr, position);
        EXPECT_TRUE(made.object) << templateName << ": " << made.error;
        if (!made.object) throw std::runtime_error(templateName + ": " + made.error);
        return *made;
    }
    PlayerController& MakePlayer(Engine::Vector3 position = {}) {
        return *Make("Player", position).GetComponent<PlayerController>();
    }

    // An upgrade manager with no price list, registered nowhere: enough to hold levels.
    IdleArcade::UpgradeManager& MakeUpgrades() {
        Engine::GameObject& g = Runtime().CreateGameObject("UpgradeManager");
        auto& upgrades = g.AddComponent<IdleArcade::UpgradeManager>();
        upgrades.m_UpgradeData.Source = "test";
        upgrades.Init();
        return upgrades;
    }

private:
    std::unique_ptr<SalonRun> m_Run;
    Engine::EventJournal* m_Journal = nullptr;
};

}  // namespace PlayerTesting
