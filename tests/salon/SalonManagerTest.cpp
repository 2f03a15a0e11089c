/*
 * Runs a small salon floor to check how the manager sends customers to free chairs, counts chair
 * unlocks and finds counters and ready chairs. Most tests place chairs and other objects first,
 * open the floor, then advance game time until a condition holds or a time limit passes. Outcomes
 * are read from the event journal as well as from the objects, so spawn times and event order can
 * be compared. Directories outlive a single floor, which lets a saved unlock count be read by a
 * later run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "monetisation/AdsManager.h"
#include "salon/SalonCounter.h"
#include "salon/StackCounterZone.h"
#include "salon/StylistController.h"
#include "tests/salon/FloorFixture.h"

namespace {

using namespace FloorTesting;
using State = IdleArcade::IUnlockItem::State;

// Game times of every "customer_spawned" entry so far.
std::vector<double> SpawnTimes(Floor& floor) {
    // Entries are read in journal order, so index 0 is the first spawn and index 1 the second. The
    // times are game times, comparable with the floor's own clock.
    std::vector<double> times;
    for (const auto& entry : floor.Journal().Entries())
        if (entry["event"] == "customer_spawned") times.push_back(entry["t"].get<double>());
    return times;
}

// A customer that never moves (its object stays inactive), to hold a chair.
CustomerAI& Waiting(Floor& floor, ServiceType service) {
    // Deactivated before the component is added, so the customer is not active at any point.
    Engine::GameObject& object = floor.Runtime().CreateGameObject("Waiting");
    object.SetActive(false);
    CustomerAI& customer = object.AddComponent<CustomerAI>();
    customer.ServiceRequestType = service;
    return customer;
}

// The wait is drawn between 2 and 5 s, and the limits of 6 s leave a margin above the longest one.
// The extra 1/30 s allows for an event landing a frame away from the moment it is measured
// against.
TEST(SalonManager, OneChairGetsACustomerTwoToFiveSecondsAfterStartAndTheNextOnlyOnceItIsFree) {
    FloorDirs dirs;
    Floor floor(dirs);
    SalonChair& chair = floor.AddChair({0, 0, 0});
    floor.AddPlayer();
    floor.Open();
    const double start = floor.Time();

    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 1; }, 6));
    const double first = SpawnTimes(floor)[0] - start;
    EXPECT_GE(first, 2.0);
    EXPECT_LE(first, 5.0 + 1.0 / 30);
    EXPECT_FALSE(chair.IsChairEmpty()) << "the chair is reserved at spawn";

    ASSERT_TRUE(floor.RunUntil([&] { return chair.IsCustomerReady(); }, 10)) << "the customer walks in and sits";
    // Ten seconds is twice the longest wait, so a second spawn would have shown up if the taken
    // chair did not block it.
    floor.RunFor(10);
    EXPECT_EQ(floor.Count("customer_spawned"), 1) << "no second customer while the only chair is taken";
    EXPECT_FALSE(floor.Manager().IsAnyChairEmpty());

    chair.StartHairCutting(ServiceType::HAIRCUT);
    ASSERT_TRUE(floor.RunUntil([&] { return chair.IsChairEmpty(); }, 5));
    // The second wait is measured from here, not from the first spawn. An interval left running
    // while the chair was taken could end sooner than 2 s after this point.
    const double freed = floor.Time();
    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 2; }, 6));
    const double second = SpawnTimes(floor)[1] - freed;
    EXPECT_GE(second, 2.0 - 1.0 / 30) << "a fresh interval starts when the chair is freed";
    EXPECT_LE(second, 5.0 + 1.0 / 30);
}

// Follows one customer through the chair, the queue and the till. Each RunUntil waits for the
// customer to reach a stage before the player's next action is triggered, because the zone calls
// are made directly instead of by walking the player there.
TEST(SalonManager, ACustomersWholeVisitFromTheDoorToTheExit) {
    FloorDirs dirs;
    Floor floor(dirs);
    Engine::Runtime& rt = floor.Runtime();
    Engine::GameObject& counterObject = rt.CreateGameObject("Counter");
    // Inactive while it is positioned and given its queue point, so the counter becomes active
    // fully set up.
    counterObject.SetActive(false);
    counterObject.GetTransform().SetPosition({6, 0, 2});
    auto& counter = counterObject.AddComponent<SalonCounter>();
    counter.CustomerInteractionPoint = rt.CreateGameObject("Queue Point", &counterObject);
    counterObject.SetActive(true);
    floor.Manager().m_SalonCounter = counter;
    SalonChair& chair = floor.AddChair({0, 0, 0});
    PlayerController& player = floor.AddPlayer();
    floor.Open();

    ASSERT_TRUE(floor.RunUntil([&] { return chair.IsCustomerReady(); }, 15));
    // A Ref tests false once its object is destroyed, which is how the end of the visit is
    // detected below. The reference is taken while the customer is still seated, before the chair
    // lets go of it.
    Engine::Ref<CustomerAI> customer = chair.m_CurrentCustomer;
    floor.GiveItem(player, ServiceType::HAIRCUT);
    chair.BeginZoneInteraction();
    ASSERT_TRUE(floor.RunUntil([&] { return customer->CurrentState() == AIState::IDLE; }, 15));
    EXPECT_EQ(counter.CustomersQueue().size(), 1u);
    counter.BeginZoneInteraction();  // the player works the till
    ASSERT_TRUE(floor.RunUntil([&] { return !customer; }, 15));

    std::vector<std::string> events;
    for (const auto& entry : floor.Journal().Entries()) {
        const std::string e = entry["event"];
        if (e.rfind("customer_", 0) == 0) events.push_back(e);
    }
    const std::vector<std::string> expected = {"customer_spawned", "customer_seated", "customer_served", "customer_paid"};
    // The size check comes first because the comparison takes four elements from the start.
    // Further events are allowed, since a freed chair can draw another customer.
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4), expected);
}

// Weights of 3 and 1 give dye an expected share of 1 / (3 + 1) = 0.25, or 100 of 400 spawns. The
// tolerance of 0.06 accepts 76 to 124, a little under three standard deviations either side.
TEST(SalonManager, ThreeToOneMixSendsAboutOneDyeCustomerInFour) {
    FloorDirs dirs;
    Floor floor(dirs, 3, 3, 1);
    SalonChair& chair = floor.AddChair({0, 0, 0});
    floor.Open();
    floor.Runtime().Step();

    constexpr int kSpawns = 400;
    int dyes = 0;
    std::vector<std::string> templates;
    for (int i = 0; i < kSpawns; ++i) {
        // Called directly to skip the wait between spawns, which would otherwise cost seconds of
        // game time for each sample.
        floor.Manager().SpawnCustomer();
        const auto& entry = floor.Journal().Entries().back();
        ASSERT_EQ(entry["event"], "customer_spawned");
        EXPECT_EQ(entry["chair"], chair.ItemId);
        const std::string service = entry["service"];
        const std::string kind = entry["template"];
        dyes += service == "DYE";
        // The dye template and the dye service must go together: either one without the other
        // fails.
        EXPECT_EQ(service == "DYE", kind == "dye") << kind;
        templates.push_back(kind);
        // A customer removed on its way gives the chair back.
        for (CustomerAI* customer : floor.Customers()) floor.Runtime().Destroy(customer->GetGameObject());
        // Stepping between the removal and the next spawn lets the only chair become free again.
        floor.Runtime().Step();
    }
    EXPECT_NEAR(static_cast<double>(dyes) / kSpawns, 0.25, 0.06);
    EXPECT_NE(std::find(templates.begin(), templates.end(), "male"), templates.end());
    EXPECT_NE(std::find(templates.begin(), templates.end(), "female"), templates.end());
}

// One chair is held by a customer that stays put, and the other is added with false and does not
// count as free. Eight seconds exceeds the longest wait of 5 s, so a spawn would have happened if
// either were available.
TEST(SalonManager, NoFreeChairSpawnsNobody) {
    FloorDirs dirs;
    Floor floor(dirs);
    ASSERT_TRUE(floor.AddChair({0, 0, 0}).Reserve(Waiting(floor, ServiceType::HAIRCUT)));
    floor.AddChair({3, 0, 0}, false);
    floor.Open();
    floor.RunFor(8);
    EXPECT_EQ(floor.Count("customer_spawned"), 0);
    EXPECT_TRUE(floor.Customers().empty());
    EXPECT_FALSE(floor.Manager().IsAnyChairEmpty());
}

TEST(SalonManager, AChairThatOpensWhileEveryChairIsTakenRestartsSpawning) {
    FloorDirs dirs;
    Floor floor(dirs);
    floor.AddChair({0, 0, 0});
    floor.Open();
    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 1; }, 6));
    // Longer than the longest wait, so spawning has come to a halt before the new chair arrives.
    // What follows then shows that adding a chair starts it again.
    floor.RunFor(6);
    ASSERT_FALSE(floor.Manager().IsAnyChairEmpty());

    SalonChair& late = floor.AddChair({3, 0, 0});
    floor.Manager().AddChairToList(late);
    EXPECT_TRUE(floor.Manager().IsAnyChairEmpty());
    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 2; }, 6));
    EXPECT_FALSE(late.IsChairEmpty());
    floor.Manager().AddChairToList(late);
    EXPECT_EQ(floor.Manager().SalonChairs().size(), 2u) << "a known chair is not added twice";
}

// Each row starts one unlock short of its count and performs the unlock that reaches it. Counts 3
// and 7 open a building and move the camera without an advert, while 4, 6 and 8 request an advert
// and leave the camera alone.
TEST(SalonManager, ChairUnlocksOpenBuildingsMoveTheCameraAndAskForInterstitials) {
    struct Case {
        int countAfter;
        std::optional<Cameras> camera;  // during the next 2 s
        int adverts;
        State building5, building3;
    };
    const Case cases[] = {
        {1, std::nullopt, 0, State::HIDDEN, State::HIDDEN},
        {2, std::nullopt, 0, State::HIDDEN, State::HIDDEN},
        {3, Cameras::UpgradeUnlockCamera, 0, State::AVAILABLE, State::HIDDEN},
        {4, std::nullopt, 1, State::AVAILABLE, State::HIDDEN},
        {6, std::nullopt, 1, State::AVAILABLE, State::HIDDEN},
        {7, Cameras::SecondUpgradeUnlockCamera, 0, State::AVAILABLE, State::AVAILABLE},
        {8, std::nullopt, 1, State::AVAILABLE, State::AVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.countAfter));
        // Fresh directories for each row keep one row's saved count out of the next.
        FloorDirs dirs;
        {
            // The scope ends this run before the floor opens on the same directories, and the
            // commit has written the count by then. For row 7 the floor therefore starts from 6,
            // with building 5 already open.
            SalonRun seed(dirs.data.Path(), dirs.content.Path());
            auto& db = seed.Manager<DBManager>();
            db.SetPayload(SalonManager::KEY_CHAIRS_UNLOCKED_COUNT, c.countAfter - 1);
            db.CommitDB();
        }
        Floor floor(dirs);
        IdleArcade::MapManager& map = floor.AddMap();
        CameraSwitcher& cameras = floor.AddCameras();
        Engine::GameObject& adsObject = floor.Runtime().CreateGameObject("Ads");
        floor.Manager().m_AdsManager = adsObject.AddComponent<AdsManager>();
        floor.Open();
        floor.Runtime().Step();
        ASSERT_EQ(floor.Manager().ChairUnlockedCount(), c.countAfter - 1);

        floor.Manager().OnChairUnlocked();
        EXPECT_EQ(floor.Manager().ChairUnlockedCount(), c.countAfter);
        EXPECT_EQ(floor.Count("chair_unlocked"), 1);
        EXPECT_EQ(floor.Count("advert_requested"), c.adverts);
        EXPECT_EQ(Floor::BuildingState(map, 5), c.building5);
        EXPECT_EQ(Floor::BuildingState(map, 3), c.building3);
        EXPECT_EQ(cameras.CurrentCamera(), c.camera.value_or(Cameras::DefaultCamera));
        // Samples at 1.9 s and then 2.1 s bracket the 2 s return of the camera.
        floor.RunFor(1.9);
        EXPECT_EQ(cameras.CurrentCamera(), c.camera.value_or(Cameras::DefaultCamera));
        floor.RunFor(0.2);
        EXPECT_EQ(cameras.CurrentCamera(), Cameras::DefaultCamera) << "the camera comes back after 2 s";
    }
}

TEST(SalonManager, CountIsCommittedAtOnceAndASavedSevenOpensBothBuildingsWithoutACameraMove) {
    FloorDirs dirs;
    {
        Floor floor(dirs);
        floor.Open();
        floor.Runtime().Step();
        // The scope closes straight after the seventh call, so the count survives only if
        // OnChairUnlocked commits it.
        for (int i = 0; i < 7; ++i) floor.Manager().OnChairUnlocked();
    }  // no save of its own at the end of the run
    Floor floor(dirs);
    IdleArcade::MapManager& map = floor.AddMap();
    CameraSwitcher& cameras = floor.AddCameras();
    floor.Open();
    floor.Runtime().Step();
    EXPECT_EQ(floor.Manager().ChairUnlockedCount(), 7);
    EXPECT_EQ(Floor::BuildingState(map, 5), State::AVAILABLE);
    EXPECT_EQ(Floor::BuildingState(map, 3), State::AVAILABLE);
    EXPECT_EQ(cameras.CurrentCamera(), Cameras::DefaultCamera);
    // Restoring a saved count opens the buildings but is not an unlock, so it leaves no journal
    // entry and no camera move.
    EXPECT_EQ(floor.Count("chair_unlocked"), 0);
}

TEST(SalonManager, StackCountersOnHiddenTilesAreKnownAndFoundByService) {
    FloorDirs dirs;
    Floor floor(dirs);
    Engine::Runtime& rt = floor.Runtime();
    Engine::GameObject& hidden = rt.CreateGameObject("Hidden Tile");
    // The dye counter is placed under this inactive parent, so a search limited to active objects
    // would miss it.
    hidden.SetActive(false);
    Engine::GameObject& dyeCounter = rt.CreateGameObject("Dye Counter", &hidden);
    dyeCounter.AddComponent<StackCounterZone>().m_CounterType = ServiceType::DYE;
    Engine::GameObject& cutCounter = rt.CreateGameObject("Scissors Counter");
    cutCounter.AddComponent<StackCounterZone>().m_CounterType = ServiceType::HAIRCUT;
    floor.Open();
    rt.Step();
    EXPECT_EQ(floor.Manager().AllStackCounters().size(), 2u);
    EXPECT_EQ(floor.Manager().GetStackCounterLocation(ServiceType::DYE), &dyeCounter);
    EXPECT_EQ(floor.Manager().GetStackCounterLocation(ServiceType::HAIRCUT), &cutCounter);
}

// GetCustomerReadyChair does more than look: it marks the chair it returns as assigned. With chair
// a already taken by a stylist, the first call hands out b and the second finds nothing left.
TEST(SalonManager, ReadyChairGoesToOneStylistOnlyAndNeverWhileBusy) {
    FloorDirs dirs;
    Floor floor(dirs);
    SalonChair& a = floor.AddChair({0, 0, 0});
    SalonChair& b = floor.AddChair({3, 0, 0});
    floor.Open();
    floor.Runtime().Step();
    EXPECT_EQ(floor.Manager().GetCustomerReadyChair(), nullptr);
    for (SalonChair* chair : {&a, &b}) chair->SetActiveCustomer(Waiting(floor, ServiceType::HAIRCUT));
    Engine::GameObject& stylistObject = floor.Runtime().CreateGameObject("Stylist");
    ASSERT_TRUE(a.StartStylistHaircut(stylistObject.AddComponent<StylistController>()));
    EXPECT_EQ(floor.Manager().GetCustomerReadyChair(), &b);
    EXPECT_TRUE(b.IsAssignedToAIStylist());
    EXPECT_EQ(floor.Manager().GetCustomerReadyChair(), nullptr);
}

}  // namespace
