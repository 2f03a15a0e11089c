/*
 * Assembles a salon in code and steps it under the control of a test. The constructor makes the
 * objects every world has; the Add methods put in what a test needs and return references to
 * objects the runtime owns. Objects with fields to fill are created inactive and switched on at
 * the end, so they wake up complete. Order counts: the salon manager takes its counter when it is
 * created, and a chair joins the manager only if there already is one. Time moves only through
 * steps of the runtime.
 */
#pragma once
// The till and the stylists on a plain floor: a runtime with navigation, tweens, haptics,
// particles and a journal; the registry TarvoSDK carrying the managers the counter and the
// stylists take (upgrades included); the shipped counter, cashier and stylist templates; a salon
// manager with its exit; stand-in customers and chairs built in code. A restart is a new world on
// the same directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/services/Animator.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraService.h"
#include "engine/services/EventJournal.h"
#include "engine/services/HapticsService.h"
#include "engine/services/ParticleService.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/SettingsManager.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradesHandler.h"
#include "salon/CashierController.h"
#include "salon/CurrencyMover.h"
#include "salon/CustomerAI.h"
#include "salon/GameManager.h"
#include "salon/ObjectPool.h"
#include "salon/OnboardingManager.h"
#include "salon/ParticleManager.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"
#include "salon/SalonChair.h"
#include "salon/SalonCounter.h"
#include "salon/SalonManager.h"
#include "salon/StackCounterZone.h"
#include "salon/StackItem.h"
#include "salon/StylistController.h"
#include "salon/StylistsManager.h"
#include "screens/CameraSwitcher.h"
#include "tests/salon/SalonKinds.h"

namespace CounterTesting {

using namespace Tarvo::Tech;
using Fixtures::TempDir;
using AIState = CustomerAI::AIState;
using Upgradable = IdleArcade::Upgradable;

// Saves, and a content folder with the shipped templates the till and the stylists build.
struct CounterDirs {
    // Both folders belong to this object, so it must outlive each world built on it. A second
    // world on the same object finds the saves of the first; a new object starts with none.
    TempDir data{"counter-data"};
    TempDir content{"counter-content"};
    CounterDirs() {
        for (const char* name : {"Zone_Counter", "Bill", "Cashier", "Stylist_One", "Stylist_Two", "StackItem_Scissors",
                                 "StackItem_PaintCan", "UnlockTrigger", "PriceLabel"})
            Copy(std::string("templates/") + name + ".json");
        Copy("config/UpgradeData.json");
        content.Write("templates/UpgradeFx.json", R"({"name": "UpgradeFx"})");
        content.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "CurrencyItem"}]})");
    }
    // Reads the file from the source tree and writes it under the same relative path in the
    // temporary content folder. For example, config/UpgradeData.json comes from
    // content/config/UpgradeData.json. Tests work on the copy and leave the shipped file alone.
    void Copy(const std::string& relative) {
        std::ifstream in(std::filesystem::path(SALON_SOURCE_DIR) / "content" / relative);
        std::stringstream text;
        text << in.rdbuf();
        content.Write(relative, text.str());
    }
};

class CounterWorld {
public:
    explicit CounterWorld(CounterDirs& dirs) {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.input = false;  // nobody plays: the till is worked by code
        settings.physics = settings.navigation = true;
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = dirs.data.Path(), .contentDirectory = dirs.content.Path()}, settings);
        Engine::Runtime& rt = *m_Runtime;
        // Component kinds are registered before anything is instantiated, because templates name
        // their components by type and those names have to be known by then.
        RegisterKindsUpToSalon(rt.Components());
        // Added ahead of the objects, so the journal is already there when the first of them wakes
        // up.
        m_Journal = &rt.AddSystem<Engine::EventJournal>(rt);

        Engine::GameObject& sdk = rt.CreateGameObject("TarvoSDK");
        sdk.SetActive(false);  // the managers join before the registry wakes and starts them
        rt.CreateGameObject("DBManager", &sdk).AddComponent<DBManager>();
        rt.CreateGameObject("SettingsManager", &sdk).AddComponent<SettingsManager>();
        rt.CreateGameObject("HapticManager", &sdk).AddComponent<HapticManager>();
        rt.CreateGameObject("CurrencyManager", &sdk).AddComponent<CurrencyManager>();
        m_Upgrades = &rt.CreateGameObject("UpgradeManager", &sdk).AddComponent<IdleArcade::UpgradeManager>();
        // Added last, when the managers already exist as children of the registry's object.
        // Activating the parent then wakes the whole group.
        sdk.AddComponent<TarvoSDK>();
        sdk.SetActive(true);

        Engine::GameObject& particles = rt.CreateGameObject("ParticleManager");
        particles.SetActive(false);
        auto& particleManager = particles.AddComponent<ParticleManager>();
        ParticleManager::Config upgradeFx;
        upgradeFx.particle = Particles::Upgrade;
        // The library belongs to the runtime, so it can only be asked once m_Runtime is set.
        // Upgrade is the only effect configured in this world.
        upgradeFx.prefab = Library().Get("UpgradeFx");
        particleManager.particlesConfiguration = {upgradeFx};
        particles.SetActive(true);

        rt.CreateGameObject("Ground").AddComponent<Engine::NavFloor>().SetSize({60, 0, 60});
        rt.CreateGameObject("GameManager").AddComponent<GameManager>();
        rt.CreateGameObject("UpgradesHandler").AddComponent<IdleArcade::UpgradesHandler>();
        // Created here, not with the salon manager, so AddSalonManager can hand it over whenever
        // it is called.
        m_Exit = &rt.CreateGameObject("Exit");
        m_Exit->GetTransform().SetPosition({20, 0, 0});
    }
    ~CounterWorld() {
        // Ends the runtime in the destructor body, while the other members still exist. Left to
        // the compiler, it would go last, as it is declared first. The references handed out by
        // this class are invalid from here on.
        m_Runtime.reset();
    }
    // A copy would hold raw pointers into a runtime that belongs to another world.
    CounterWorld(const CounterWorld&) = delete;
    CounterWorld& operator=(const CounterWorld&) = delete;

    // The shipped counter at the origin (queue start at (0, 0, -0.6), bills on the desk), with the
    // salon manager that points customers at it.
    SalonCounter& AddCounter() {
        Engine::InstantiateResult made = Engine::Instantiate(Runtime(), "Zone_Counter", nullptr, Engine::Vector3::Zero());
        EXPECT_TRUE(made) << made.error;
        // Has to be set before the next call, because the salon manager reads it only when it is
        // created. If the manager was made earlier, it is returned unchanged and keeps the counter
        // it had.
        m_Counter = made->GetComponent<SalonCounter>();
        AddSalonManager();
        return *m_Counter;
    }
    SalonManager& AddSalonManager() {
        // Asking twice gives the same manager, so AddCounter and a test may both call this.
        if (m_SalonManager) return *m_SalonManager;
        Engine::GameObject& object = Runtime().CreateGameObject("SalonManager");
        object.SetActive(false);
        m_SalonManager = &object.AddComponent<SalonManager>();
        m_SalonManager->m_ExitPoint = Engine::RefTo(m_Exit);
        m_SalonManager->m_SalonCounter = Engine::RefTo(m_Counter);
        // A single customer type, so a salon built here offers haircuts as the only request.
        m_SalonManager->m_CustomerTypes = {{1, ServiceType::HAIRCUT, 0}};
        object.SetActive(true);
        return *m_SalonManager;
    }

    // A customer standing at `position`, sent to the counter once it has started.
    CustomerAI& AddCustomerToCounter(Engine::Vector3 position) {
        CustomerAI& customer = AddCustomer(position);
        // The customer has to run its start before its state is changed. The step moves everything
        // else in the world on by one frame as well.
        Runtime().Step();
        customer.ChangeState(AIState::MOVE_TO_COUNTER);
        return customer;
    }
    CustomerAI& AddCustomer(Engine::Vector3 position, ServiceType service = ServiceType::HAIRCUT) {
        Engine::GameObject& object = Runtime().CreateGameObject("Customer " + std::to_string(m_Customers++));
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& agent = object.AddComponent<Engine::NavMeshAgent>();
        // The agent stops within 0.1 of its goal. At 4 units per second, the 20 units from the
        // origin to the exit take 5 s or more, which helps when choosing a limit for RunUntil.
        agent.SetStoppingDistance(0.1f);
        agent.SetSpeed(4);
        agent.SetRadius(0.35f);
        auto& customer = object.AddComponent<CustomerAI>();
        // Agent and service are assigned while the object is inactive, so the customer finds both
        // when it wakes.
        customer.m_AIAgent = agent;
        customer.ServiceRequestType = service;
        object.SetActive(true);
        return customer;
    }

    // A chair with a player spot 1 unit in front of it (along -z) and a config per service.
    SalonChair& AddChair(Engine::Vector3 position) {
        Engine::Runtime& rt = Runtime();
        Engine::GameObject& root = rt.CreateGameObject("Chair " + std::to_string(m_Chairs++));
        root.SetActive(false);
        root.GetTransform().SetPosition(position);
        // Sits at the chair's own position, since no offset is set. It's the point customers go
        // to.
        Engine::GameObject& seat = rt.CreateGameObject("Seat", &root);
        Engine::GameObject& spot = rt.CreateGameObject("PlayerSpot", &root);
        spot.GetTransform().SetLocalPosition({0, 0, -1});
        SalonChair& chair = root.AddComponent<SalonChair>();
        // The number was already raised when the name was made, so the first chair is called Chair
        // 0 and has the id 101, the second Chair 1 and 102.
        chair.ItemId = 100 + m_Chairs;
        chair.CustomerInteractionPoint = seat;
        chair.PlayerPosition = spot;
        // One entry per service, in the order of kAllServiceTypes. That order decides the index in
        // m_ServiceConfig, so looking up an entry by its service is the steadier way.
        for (ServiceType service : kAllServiceTypes) {
            SalonChair::ServiceConfig config;
            config.Service = service;
            const bool dye = service == ServiceType::DYE;
            config.VFX = dye ? Particles::Hair_Dyeing : Particles::Haircut_Drop;
            config.AssignedAIState = dye ? AIState::DYEING : AIState::HAIRCUT;
            config.ServiceUIPanel = Engine::RefTo(&rt.CreateGameObject(dye ? "DyeSign" : "HaircutSign", &root));
            chair.m_ServiceConfig.push_back(config);
        }
        root.SetActive(true);
        // Without a salon manager the chair stands alone and has to be given its customers by
        // hand, as SeatCustomer does. Create the manager first if the salon is meant to fill the
        // chair.
        if (m_SalonManager) m_SalonManager->AddChairToList(chair);
        return chair;
    }
    StackCounterZone& AddStackCounter(ServiceType service, Engine::Vector3 position) {
        Engine::GameObject& object = Runtime().CreateGameObject(std::string("Stack ") + std::string(kServiceTypeNames.ToName(service)));
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& counter = object.AddComponent<StackCounterZone>();
        // Set before activation, so the zone knows its service from the moment it wakes.
        counter.m_CounterType = service;
        object.SetActive(true);
        return counter;
    }
    // A customer seated in `chair`, waiting for its service.
    CustomerAI& SeatCustomer(SalonChair& chair, ServiceType service) {
        // Starts the customer on the seat itself, which leaves next to nothing to walk and lets a
        // limit of 2 s do for sitting down.
        CustomerAI& customer = AddCustomer(chair.CustomerInteractionPoint->GetTransform().Position(), service);
        customer.InitialiseCustoemr(service);
        // Assigned again after the initialise call, so the request is certain to be the given
        // service when the chair is set up.
        customer.ServiceRequestType = service;
        customer.SetupCustomerChair(chair);
        EXPECT_TRUE(RunUntil([&] { return chair.IsCustomerReady(); }, 2)) << "the customer sits down";
        return customer;
    }

    // The coin panel at the top of the screen and the mover with its 50 pooled coins.
    CurrencyMover& AddCoinDisplay() {
        Engine::Runtime& rt = Runtime();
        Engine::GameObject& camera = rt.CreateGameObject("MainCamera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 20, -20});
        // From (0, 20, -20) the origin lies 20 down and 20 ahead, which is a slope of 45 degrees,
        // so the camera looks straight at it.
        camera.GetTransform().SetEulerAngles({45, 0, 0});
        camera.AddComponent<Engine::Camera>();
        Engine::GameObject& canvas = rt.CreateGameObject("Canvas");
        Engine::RectTransform::Require(canvas);
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& panel = rt.CreateGameObject("CoinPanel", &canvas);
        auto& rect = Engine::RectTransform::Require(panel);
        // Minimum and maximum are equal, so the panel is anchored to one point, the middle of the
        // top edge, and doesn't stretch with the canvas.
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        auto& label = panel.AddComponent<Engine::Text>();
        Engine::GameObject& moverObject = rt.CreateGameObject("CurrencyMover");
        moverObject.SetActive(false);
        auto& mover = moverObject.AddComponent<CurrencyMover>();
        CurrencyMover::Config config;
        config.Currency = Currency::COINS;
        config.CurrencyPrefab = Library().Get("Coin");
        config.CurrencyCountText = label;
        // The currency entry, the pool parent and the panel are all in place before the mover is
        // activated, since it needs the prefab and the parent to fill its pool.
        mover.m_Configs = {config};
        mover.m_PoolParent = rt.CreateGameObject("CoinPool");
        mover.m_CoinPanel = panel;
        moverObject.SetActive(true);
        return mover;
    }

    // The player, carrying nothing, with the shipped tools for its stack.
    PlayerController& AddPlayer(Engine::Vector3 position) {
        Engine::GameObject& object = Runtime().CreateGameObject("Player");
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& stack = object.AddComponent<PlayerStackManager>();
        // Links each service to the template of its tool. Both templates are among those
        // CounterDirs copies, so the stack can build either one.
        stack.m_StackConfigs = {{ServiceType::HAIRCUT, Library().Get("StackItem_Scissors")},
                                {ServiceType::DYE, Library().Get("StackItem_PaintCan")}};
        auto& player = object.AddComponent<PlayerController>();
        // The player works through this stack, which is why it is added first and assigned while
        // the object is still inactive.
        player.m_PlayerStackManager = stack;
        object.SetActive(true);
        return player;
    }

    StylistsManager& AddStylistsManager() {
        Engine::Runtime& rt = Runtime();
        Engine::GameObject& object = rt.CreateGameObject("StylistsManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<StylistsManager>();
        // Both prefabs come from the templates that CounterDirs copied, so the stylists behave as
        // they do in the shipped content.
        manager.m_StylistONEPrefab = Library().Get("Stylist_One");
        manager.m_StylistTWOPrefab = Library().Get("Stylist_Two");
        // The spawn points lie 4 units to either side of the origin, so two stylists hired
        // together don't start inside each other.
        Engine::GameObject& one = rt.CreateGameObject("Spawn ONE");
        one.GetTransform().SetPosition({-4, 0, 0});
        Engine::GameObject& two = rt.CreateGameObject("Spawn TWO");
        two.GetTransform().SetPosition({4, 0, 0});
        manager.m_SpawnPointStylistOne = one;
        manager.m_SpawnPointStylistTwo = two;
        object.SetActive(true);
        return manager;
    }

    // Raises the level one step at a time, as repeated purchases would, so listeners hear of each
    // level on the way. Going from 1 to 3 makes two increments. A target at or below the current
    // level changes nothing. The target must be a level the upgrade can reach, because the loop
    // ends only there.
    void SetLevel(Upgradable upgradable, int level) {
        while (m_Upgrades->GetCurrentLevelForUpgradable(upgradable) < level) m_Upgrades->IncrementUpgradableLevel(upgradable);
    }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Engine::TemplateLibrary& Library() { return *m_Runtime->GetSystem<Engine::TemplateLibrary>(); }
    IdleArcade::UpgradeManager& Upgrades() { return *m_Upgrades; }
    // Fetched from the registry on each call and not stored. The registry is found through a
    // static instance, so this and DB answer for the world that is alive now.
    CurrencyManager& Money() { return TarvoSDK::ExistingInstance()->GetManager<CurrencyManager>(); }
    DBManager& DB() { return TarvoSDK::ExistingInstance()->GetManager<DBManager>(); }
    Engine::EventJournal& Journal() { return *m_Journal; }
    // Needs an earlier AddCounter, as the pointer is null until then.
    SalonCounter& Counter() { return *m_Counter; }
    double Time() const { return m_Runtime->GetClock().Time(); }
    void RunFor(double seconds) {
        // The small allowance absorbs rounding in the summed steps. Ten steps of 0.1 s add up to
        // slightly less than 1, and without it a wait of one second would take an eleventh step.
        const double end = Time() + seconds - 1e-6;
        while (Time() < end) m_Runtime->Step();
    }
    // Tests the condition before the first step, so one that already holds returns true with no
    // time passing. It's tested again before the limit, so a condition that comes true in the very
    // last step still counts. The run can pass the limit by up to one step.
    template <typename F>
    bool RunUntil(F done, double limit) {
        const double end = Time() + limit;
        while (!done()) {
            if (Time() >= end) return false;
            m_Runtime->Step();
        }
        return true;
    }
    int Count(const char* event) const { return m_Journal->Count(event); }
    int CountObjects(std::string_view name) const {
        int n = 0;
        // The condition adds 1 or 0. Objects already marked for destruction can still be listed
        // until they're removed, so they are left out of the count.
        m_Runtime->ForEachObject([&](Engine::GameObject& g) { n += g.Name() == name && !g.IsDestroying(); });
        return n;
    }
    // Gives plain pointers to the objects as they are now. Don't keep them across a step in which
    // one of them may be destroyed.
    template <typename T>
    std::vector<T*> All() const {
        return m_Runtime->FindObjectsOfType<T>();
    }

private:
    // The only owner in this class. The pointers below refer to objects inside this runtime and
    // are never deleted here.
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Engine::EventJournal* m_Journal = nullptr;
    IdleArcade::UpgradeManager* m_Upgrades = nullptr;
    SalonCounter* m_Counter = nullptr;
    SalonManager* m_SalonManager = nullptr;
    Engine::GameObject* m_Exit = nullptr;
    // These two numbers only ever rise, so names and chair ids stay unique within a world even
    // after objects have been destroyed.
    int m_Customers = 0;
    int m_Chairs = 0;
};

}  // namespace CounterTesting
