/*
 * Assembles a running salon world in code and gives tests handles to steer it. FloorDirs writes
 * the templates first, because Floor's constructor fetches them from the library while it wires
 * the manager. The manager is left inactive, so chairs, a player, cameras, a map or upgrade levels
 * can be added before Open lets it start. Objects with references to fill are created inactive,
 * wired and then activated. RunFor and RunUntil advance game time, and Count reads the journal of
 * what happened.
 */
#pragma once
// A salon floor for the customer, chair and salon manager tests: a SalonRun with navigation,
// physics and a journal, a walkable floor, the shipped customer templates, a salon manager and
// chairs built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/EventJournal.h"
#include "engine/services/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "idle_arcade/PlaceholderZone.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradesHandler.h"
#include "salon/CustomerAI.h"
#include "salon/OnboardingManager.h"
#include "salon/ParticleCollection.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"
#include "salon/SalonChair.h"
#include "salon/SalonManager.h"
#include "screens/CameraSwitcher.h"
#include "tests/salon/SalonKinds.h"
#include "tests/salon/SalonRun.h"

namespace FloorTesting {

using namespace SalonTesting;
using AIState = CustomerAI::AIState;

// The content folder gets the shipped templates the floor instantiates.
struct FloorDirs : SalonDirs {
    FloorDirs() {
        for (const char* name : {"Customer_Male", "Customer_Female", "Customer_Dye"}) {
            std::ifstream in(std::filesystem::path(SALON_SOURCE_DIR) / "content/templates" / (std::string(name) + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            content.Write(std::string("templates/") + name + ".json", text.str());
        }
        // The two stack items need no more than a StackItem component. AddPlayer looks them up by
        // these file names.
        content.Write("templates/TestScissors.json", R"({"name": "Scissors", "components": [{"type": "StackItem"}]})");
        content.Write("templates/TestPaintCan.json",
                      R"({"name": "Paint Can", "components": [{"type": "StackItem"}]})");
    }
};

// Takes its folders from a FloorDirs. Tests declare that object first, so it is destroyed after
// the floor that works in those folders.
class Floor {
public:
    // Physics and the engine's own crowd navigation on top of a salon run.
    static Engine::RuntimeSettings Settings() {
        // This is static because the constructor calls it while initialising m_Run, before the
        // rest of the floor exists.
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.physics = settings.navigation = true;
        return settings;
    }

    // `spawnMix`: chances of HAIRCUT and DYE.
    explicit Floor(FloorDirs& dirs, float playerHaircutTime = 3, float haircutChance = 1, float dyeChance = 0)
        : m_Run(dirs.data.Path(), dirs.content.Path(), Settings()) {
        Engine::Runtime& rt = Runtime();
        // Templates name their components by type, so the kinds are registered before the library
        // is asked for any template.
        RegisterKindsUpToSalon(rt.Components());
        m_Journal = &rt.AddSystem<Engine::EventJournal>(rt);

        Engine::GameObject& ground = rt.CreateGameObject("Ground");
        // The ground is 40 by 40 around the origin, so it ends at 20 in x and z. The entry and
        // exit below lie inside it, and chairs or counters must too if customers are to reach
        // them.
        ground.AddComponent<Engine::NavFloor>().SetSize({40, 0, 40});

        rt.CreateGameObject("GameManager").AddComponent<GameManager>().Configurable_HaircutTimeByPLAYER =
            playerHaircutTime;
        Engine::GameObject& upgrades = rt.CreateGameObject("Upgrades");
        // The upgrades object is switched on once the handler points at its manager.
        upgrades.SetActive(false);
        m_Upgrades = &upgrades.AddComponent<IdleArcade::UpgradeManager>();
        upgrades.AddComponent<IdleArcade::UpgradesHandler>().m_UpgradeManager = Engine::RefTo(m_Upgrades);
        upgrades.SetActive(true);

        m_Entry = &rt.CreateGameObject("Entry");
        m_Entry->GetTransform().SetPosition({0, 0, -10});
        m_Exit = &rt.CreateGameObject("Exit");
        m_Exit->GetTransform().SetPosition({10, 0, -10});

        Engine::GameObject& managerObject = rt.CreateGameObject("SalonManager");
        // Nothing in the constructor activates this object again; that is left to Open, so no
        // customer arrives while a test is still building.
        managerObject.SetActive(false);
        m_Manager = &managerObject.AddComponent<SalonManager>();
        m_Manager->m_EntryPoint = Engine::RefTo(m_Entry);
        m_Manager->m_ExitPoint = Engine::RefTo(m_Exit);
        auto* library = rt.GetSystem<Engine::TemplateLibrary>();
        m_Manager->m_MaleHaircutCustomer = library->Get("Customer_Male");
        m_Manager->m_FemaleHaircutCustomer = library->Get("Customer_Female");
        m_Manager->m_HairDyeCustomer = library->Get("Customer_Dye");
        // The defaults 1 and 0 offer haircuts alone, so tests that wait for a spawned customer
        // know its service. Passing 0 and 1 offers dyeing alone.
        m_Manager->m_CustomerTypes = {{haircutChance, ServiceType::HAIRCUT, 0}, {dyeChance, ServiceType::DYE, 0}};
    }

    // Starts the manager (its Start runs at the next frame).
    SalonManager& Open() {
        m_Manager->GetGameObject().SetActive(true);
        return *m_Manager;
    }

    // A chair with both services, a sign per service, a radial bar and one satisfying effect.
    SalonChair& AddChair(Engine::Vector3 position, bool usable = true) {
        Engine::Runtime& rt = Runtime();
        // The number of chairs so far gives each new one its own id and name: the first is "Chair
        // 0" with id 100, the next "Chair 1" with id 101.
        const int n = static_cast<int>(m_Chairs.size());
        Engine::GameObject& root = rt.CreateGameObject("Chair " + std::to_string(n));
        root.SetActive(false);
        root.GetTransform().SetPosition(position);
        Engine::GameObject& display = rt.CreateGameObject("Model", &root);
        // `usable` changes nothing except whether the display model is active; the rest of the
        // chair is wired the same way.
        display.SetActive(usable);
        Engine::GameObject& seat = rt.CreateGameObject("Seat", &root);
        Engine::GameObject& spot = rt.CreateGameObject("PlayerSpot", &root);
        spot.GetTransform().SetLocalPosition({0, 0, -1});
        Engine::GameObject& radial = rt.CreateGameObject("Radial", &root);
        Engine::Image& fill = rt.CreateGameObject("Fill", &radial).AddComponent<Engine::Image>();
        Engine::GameObject& effects = rt.CreateGameObject("Effects", &root);
        auto& collection = effects.AddComponent<ParticleCollection>();
        collection.m_Particles = {rt.CreateGameObject("Sparkle", &effects).AddComponent<Engine::ParticleEmitter>()};

        SalonChair& chair = root.AddComponent<SalonChair>();
        chair.ItemId = 100 + n;
        chair.DisplayObject = display;
        chair.CustomerInteractionPoint = seat;
        chair.PlayerPosition = spot;
        chair.m_RadialBarHolder = radial;
        chair.m_RadialFill = fill;
        chair.m_StatisfylingParticleCollection = collection;
        // Each service gets its own effect, player state, customer state and sign. The choice is
        // DYE or not, so a further service would take the haircut settings until it had a branch
        // of its own.
        for (ServiceType service : kAllServiceTypes) {
            SalonChair::ServiceConfig config;
            config.Service = service;
            const bool dye = service == ServiceType::DYE;
            config.VFX = dye ? Particles::Hair_Dyeing : Particles::Haircut_Drop;
            config.AssignedPlayerState = dye ? PlayerController::PlayerState::DYEING : PlayerController::PlayerState::CUTTING;
            config.AssignedAIState = dye ? AIState::DYEING : AIState::HAIRCUT;
            config.ServiceUIPanel = Engine::RefTo(&rt.CreateGameObject(dye ? "DyeSign" : "HaircutSign", &root));
            chair.m_ServiceConfig.push_back(config);
        }
        // Activation comes last, once every reference and service entry is in place.
        root.SetActive(true);
        m_Chairs.emplace_back(&chair);
        return chair;
    }

    // The player with an empty stack that takes scissors and paint cans.
    PlayerController& AddPlayer() {
        Engine::Runtime& rt = Runtime();
        Engine::GameObject& object = rt.CreateGameObject("Player");
        // The player is inactive until the stack has its templates and the controller has its
        // stack.
        object.SetActive(false);
        object.GetTransform().SetPosition({0, 0, -3});
        auto& stack = object.AddComponent<PlayerStackManager>();
        auto* library = rt.GetSystem<Engine::TemplateLibrary>();
        stack.m_StackConfigs = {{ServiceType::HAIRCUT, library->Get("TestScissors")},
                                {ServiceType::DYE, library->Get("TestPaintCan")}};
        auto& player = object.AddComponent<PlayerController>();
        player.m_PlayerStackManager = stack;
        object.SetActive(true);
        return player;
    }
    // Needs a player whose stack has a template configured for the service, as AddPlayer sets up
    // for HAIRCUT and DYE.
    void GiveItem(PlayerController& player, ServiceType service) {
        player.PlayerStackManager()->AddItemInStack(service, player.GetGameObject());
    }

    // A camera switcher whose rigs are the default and the two upgrade-unlock cameras.
    CameraSwitcher& AddCameras() {
        Engine::Runtime& rt = Runtime();
        Engine::GameObject& object = rt.CreateGameObject("Cameras");
        object.SetActive(false);
        auto& switcher = object.AddComponent<CameraSwitcher>();
        for (Cameras camera : {Cameras::DefaultCamera, Cameras::UpgradeUnlockCamera, Cameras::SecondUpgradeUnlockCamera}) {
            // Each rig is named after its camera and is a child of the switcher's object, which
            // stays inactive until all the rigs are listed.
            auto& rig = rt.CreateGameObject(std::string(kCamerasNames.ToName(camera)), &object).AddComponent<Engine::CameraRig>();
            switcher.m_Configs.push_back({rig, camera});
        }
        object.SetActive(true);
        return switcher;
    }

    // Tiles 0..6; tiles 3 and 5 each hold one zone that only a manual unlock opens.
    IdleArcade::MapManager& AddMap() {
        Engine::Runtime& rt = Runtime();
        Engine::GameObject& mapObject = rt.CreateGameObject("Map");
        mapObject.SetActive(false);
        auto& map = mapObject.AddComponent<IdleArcade::MapManager>();
        for (int i = 0; i < 7; ++i) {
            Engine::GameObject& tileObject = rt.CreateGameObject("Tile " + std::to_string(i), &mapObject);
            auto& tile = tileObject.AddComponent<IdleArcade::MapTile>();
            tile.ItemId = i;
            // The zones get ids 53 and 55, apart from the tile ids 0 to 6. Their manual flag keeps
            // them for tests of unlocking by code.
            if (i == 3 || i == 5) {
                auto& zone = rt.CreateGameObject("Building", &tileObject).AddComponent<IdleArcade::PlaceholderZone>();
                zone.ItemId = 50 + i;
                zone.ZoneManualUnlock = true;
                tile.ZoneItems.emplace_back(&zone);
            }
            map.MapTiles.emplace_back(&tile);
        }
        mapObject.SetActive(true);
        return map;
    }
    // Valid for tiles 3 and 5 of the map from AddMap. The other tiles have no zone, so index 0
    // would be past the end of their list.
    static IdleArcade::IUnlockItem::State BuildingState(IdleArcade::MapManager& map, int tile) {
        return map.MapTiles[tile]->ZoneItems[0]->CurrentState();
    }

    Engine::Runtime& Runtime() { return m_Run.Runtime(); }
    SalonRun& Run() { return m_Run; }
    SalonManager& Manager() { return *m_Manager; }
    IdleArcade::UpgradeManager& Upgrades() { return *m_Upgrades; }
    Engine::EventJournal& Journal() { return *m_Journal; }
    Engine::GameObject& Exit() { return *m_Exit; }
    double Time() { return Runtime().GetClock().Time(); }
    void RunFor(double seconds) { m_Run.RunFor(seconds); }
    // Steps until `done` holds or `limit` game seconds have passed; whether it held.
    template <typename F>
    bool RunUntil(F done, double limit) {
        // The limit counts from now: called at 2 s with a limit of 10, the wait ends at 12 s.
        const double end = Time() + limit;
        // The condition is tested before the first step and before the time limit. One that
        // already holds costs no frame, and one that comes true on the last step still counts.
        while (!done()) {
            if (Time() >= end) return false;
            Runtime().Step();
        }
        return true;
    }
    // Climbs one level at a time through the manager's own increment. A level already at or above
    // the request is left alone, so this cannot lower one. The level must be one that increments
    // can reach, because nothing else ends the loop.
    void SetLevel(IdleArcade::Upgradable upgradable, int level) {
        while (m_Upgrades->GetCurrentLevelForUpgradable(upgradable) < level) m_Upgrades->IncrementUpgradableLevel(upgradable);
    }
    // The list is a snapshot of raw pointers. Fetch it again after stepping, since customers are
    // destroyed when they leave.
    std::vector<CustomerAI*> Customers() { return Runtime().FindObjectsOfType<CustomerAI>(); }
    int Count(const char* event) { return m_Journal->Count(event); }

private:
    // Declared first, so the run is built before the other members and destroyed after them. The
    // chair references are released while the runtime still exists.
    SalonRun m_Run;
    Engine::EventJournal* m_Journal = nullptr;
    IdleArcade::UpgradeManager* m_Upgrades = nullptr;
    SalonManager* m_Manager = nullptr;
    Engine::GameObject* m_Entry = nullptr;
    Engine::GameObject* m_Exit = nullptr;
    std::vector<Engine::Ref<SalonChair>> m_Chairs;
};

}  // namespace FloorTesting
