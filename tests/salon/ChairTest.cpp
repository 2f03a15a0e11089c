/*
 * Follows a salon chair through a visit and through the ways a visit can be cut short. A chair is
 * reserved when a customer spawns, ready once the customer sits, busy while a service runs, and
 * free again after it. Seated brings a floor to the point where a customer waits in the chair;
 * tests then start the service through the player's zone or by a direct call and let game time
 * pass. Results come from the chair's flags, the states of player and customer, and the journal,
 * where a finished service is entered as customer_served.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/Instantiate.h"
#include "salon/StylistController.h"
#include "tests/salon/FloorFixture.h"

namespace {

using namespace FloorTesting;
using State = IdleArcade::IUnlockItem::State;
using PlayerState = PlayerController::PlayerState;

// Filled by position as empty, ready, busy. Ready stays true during a service, so {false, true,
// true} is a seated customer being served, while three times false is a chair reserved for someone
// still walking.
struct Flags {
    bool empty, ready, busy;
};
void ExpectFlags(const SalonChair& c, Flags f, const char* moment) {
    SCOPED_TRACE(moment);
    EXPECT_EQ(c.IsChairEmpty(), f.empty);
    EXPECT_EQ(c.IsCustomerReady(), f.ready);
    EXPECT_EQ(c.IsBusy(), f.busy);
}

// A floor with one chair and a seated customer of `service`.
struct Seated {
    // The last two floor arguments are weights for haircut and dye. One is 1 and the other 0, so
    // the customer who comes asks for the wanted service.
    explicit Seated(FloorDirs& dirs, ServiceType service, float playerTime = 3)
        : floor(dirs, playerTime, service == ServiceType::HAIRCUT ? 1.f : 0.f, service == ServiceType::DYE ? 1.f : 0.f),
          chair(floor.AddChair({0, 0, 0})),
          player(floor.AddPlayer()) {
        // Opened only after the chair and the player exist, so the first customer has a chair to
        // reserve.
        floor.Open();
        // A constructor can't use the ASSERT macros, which return from the function. A failure is
        // recorded here and the test goes on, which is why tests that use the customer check the
        // pointer first.
        EXPECT_TRUE(floor.RunUntil([&] { return chair.IsCustomerReady(); }, 15));
        customer = chair.m_CurrentCustomer.Get();
    }
    // Has to stay the first member. Members are initialised in the order of declaration, and chair
    // and player both come from calls on the floor.
    Floor floor;
    SalonChair& chair;
    PlayerController& player;
    CustomerAI* customer = nullptr;
};

TEST(Chair, FlagsFollowOneVisitFromReservationToRelease) {
    FloorDirs dirs;
    Floor floor(dirs);
    SalonChair& chair = floor.AddChair({0, 0, 0});
    floor.AddPlayer();
    ExpectFlags(chair, {true, false, false}, "free");
    floor.Open();
    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 1; }, 6));
    ExpectFlags(chair, {false, false, false}, "reserved at spawn");
    ASSERT_TRUE(floor.RunUntil([&] { return chair.IsCustomerReady(); }, 15));
    ExpectFlags(chair, {false, true, false}, "customer seated");
    EXPECT_EQ(floor.Count("customer_seated"), 1);
    EXPECT_TRUE(chair.m_ServiceConfig[0].ServiceUIPanel->ActiveSelf()) << "the haircut sign shows";
    EXPECT_FALSE(chair.m_ServiceConfig[1].ServiceUIPanel->ActiveSelf());
    chair.StartHairCutting(ServiceType::HAIRCUT);
    // Busy is set inside the call, before any time passes, so a second request in the same frame
    // already finds the chair taken.
    ExpectFlags(chair, {false, true, true}, "service running, before its first wait");
    ASSERT_TRUE(floor.RunUntil([&] { return chair.IsChairEmpty(); }, 5));
    ExpectFlags(chair, {true, false, false}, "released");
    EXPECT_FALSE(chair.IsAssignedToAIStylist());
    EXPECT_EQ(chair.m_CurrentCustomer.Get(), nullptr);
}

TEST(Chair, PlayerHaircutOfThreeSecondsHoldsThePlayerThreeAndAHalfAndFreesTheChairAtThreePointEight) {
    FloorDirs dirs;
    Seated s(dirs, ServiceType::HAIRCUT, 3);
    ASSERT_NE(s.customer, nullptr);
    // Keeps hold of the customer after the chair has let go of it, since the state is checked once
    // more when the visit is over.
    Engine::Ref<CustomerAI> customer = Engine::RefTo(s.customer);

    s.chair.BeginZoneInteraction();
    EXPECT_EQ(s.player.CurrentState(), PlayerState::IDLE) << "no scissors: nothing happens";
    EXPECT_FALSE(s.chair.IsBusy());

    s.floor.GiveItem(s.player, ServiceType::DYE);
    s.chair.BeginZoneInteraction();
    EXPECT_FALSE(s.chair.IsBusy()) << "a paint can does not cut hair";

    s.floor.GiveItem(s.player, ServiceType::HAIRCUT);
    // Start of the timeline: 0.5 s to step in, 3 s of work and 0.3 s for the customer to get up.
    // The player is released at 0.5 + 3 = 3.5 s and the chair at 3.8 s.
    const double entered = s.floor.Time();
    s.chair.BeginZoneInteraction();
    EXPECT_TRUE(s.chair.IsBusy());
    EXPECT_EQ(s.player.CurrentState(), PlayerState::CUTTING);
    EXPECT_EQ(customer->CurrentState(), AIState::HAIRCUT);
    // The player carried a paint can and scissors. Starting the haircut takes one item off the
    // stack and leaves one.
    EXPECT_EQ(s.player.PlayerStackManager()->ActiveStackList().size(), 1u) << "the scissors were used";

    ASSERT_TRUE(s.floor.RunUntil([&] { return s.player.CurrentState() == PlayerState::IDLE; }, 5));
    EXPECT_NEAR(s.floor.Time() - entered, 3.5, 0.05);
    // Between 3.5 and 3.8 s the player is free while the chair still belongs to the customer, so
    // nobody else can be given it yet.
    EXPECT_FALSE(s.chair.IsChairEmpty());
    ASSERT_TRUE(s.floor.RunUntil([&] { return s.chair.IsChairEmpty(); }, 1));
    EXPECT_NEAR(s.floor.Time() - entered, 3.8, 0.05);
    EXPECT_EQ(customer->CurrentState(), AIState::MOVE_TO_COUNTER);

    ASSERT_EQ(s.floor.Count("customer_served"), 1);
    // Reads the last journal entry, so the event name is checked before the other fields are
    // relied on.
    const auto& served = s.floor.Journal().Entries().back();
    EXPECT_EQ(served["event"], "customer_served");
    EXPECT_EQ(served["by"], "player");
    EXPECT_EQ(served["service"], "HAIRCUT");
    EXPECT_EQ(served["chair"], s.chair.ItemId);
}

TEST(Chair, APlayerWaitingInTheZoneIsServedAsTheCustomerSitsDownButNotOneWhoLeft) {
    for (const bool leftBefore : {false, true}) {
        SCOPED_TRACE(leftBefore ? "left the zone before the customer sat" : "waiting in the zone");
        FloorDirs dirs;
        Floor floor(dirs, 2, 1, 0);
        SalonChair& chair = floor.AddChair({0, 0, 0});
        PlayerController& player = floor.AddPlayer();
        floor.GiveItem(player, ServiceType::HAIRCUT);
        // The player comes in while the chair is empty. The chair remembers the visitor until the
        // zone is left, and starts the service by itself when a customer sits down.
        chair.BeginZoneInteraction();
        EXPECT_FALSE(chair.IsBusy()) << "nobody to serve yet";
        if (leftBefore) chair.EndZoneInteraction();
        floor.Open();
        ASSERT_TRUE(floor.RunUntil([&] { return chair.IsCustomerReady(); }, 15));
        // Checked in the same step in which the customer became ready: the waiting player is
        // served without entering the zone again.
        EXPECT_EQ(chair.IsBusy(), !leftBefore);
        EXPECT_EQ(player.CurrentState(), leftBefore ? PlayerState::IDLE : PlayerState::CUTTING);
    }
}

TEST(Chair, OnlyTheHaircutPlaysAChairEffectAndBothEndWithASatisfyingOne) {
    const ServiceType services[] = {ServiceType::HAIRCUT, ServiceType::DYE};
    for (ServiceType service : services) {
        SCOPED_TRACE(std::string(kServiceTypeNames.ToName(service)));
        FloorDirs dirs;
        dirs.content.Write("templates/TestCutEffect.json",
                           R"({"name": "Cut Effect", "components": [{"type": "ParticleEmitter", "m_Effect": "Cut"}]})");
        Seated s(dirs, service, 2);
        Engine::Runtime& rt = s.floor.Runtime();
        Engine::GameObject& particlesObject = rt.CreateGameObject("Particles");
        // Inactive while the configuration is filled in, so the manager doesn't wake up with an
        // empty list.
        particlesObject.SetActive(false);
        auto& particles = particlesObject.AddComponent<ParticleManager>();
        ParticleManager::Config cut;
        cut.particle = Particles::Haircut_Drop;
        cut.prefab = rt.GetSystem<Engine::TemplateLibrary>()->Get("TestCutEffect");
        particles.particlesConfiguration = {cut};
        particlesObject.SetActive(true);

        Engine::ParticleEmitter& satisfying = *s.chair.m_StatisfylingParticleCollection->m_Particles[0];
        s.chair.StartHairCutting(service);
        // One second in, the 0.5 s of stepping in is over and the 2 s of work are under way, so a
        // haircut shows its effect and the closing one has not begun.
        s.floor.RunFor(1);
        const bool haircut = service == ServiceType::HAIRCUT;
        EXPECT_EQ(s.chair.HaircuttingVFX() != nullptr, haircut);
        EXPECT_FALSE(satisfying.IsPlaying());
        EXPECT_FALSE(s.chair.m_ServiceConfig[haircut ? 0 : 1].ServiceUIPanel->ActiveSelf()) << "the sign went away";
        // Brings the total to 2.6 s. Work ended at 0.5 + 2 = 2.5 s, so the chair effect is gone
        // and the satisfying one has just started.
        s.floor.RunFor(1.6);
        EXPECT_TRUE(satisfying.IsPlaying());
        EXPECT_EQ(s.chair.HaircuttingVFX(), nullptr);
    }
}

TEST(Chair, ABusyChairRefusesAStylistAndThePlayerServesItFirst) {
    FloorDirs dirs;
    Seated s(dirs, ServiceType::HAIRCUT, 2);
    Engine::GameObject& stylistObject = s.floor.Runtime().CreateGameObject("Stylist");
    auto& stylist = stylistObject.AddComponent<StylistController>();
    ASSERT_TRUE(s.chair.Promise());  // the stylist is on its way

    s.chair.StartHairCutting(ServiceType::HAIRCUT);
    // The chair was promised to this stylist, but the player's service already runs. Both this
    // call and the repeated one below have to be dropped, not queued.
    s.chair.StartStylistHaircut(stylist);
    s.chair.StartHairCutting(ServiceType::HAIRCUT);
    ASSERT_TRUE(s.floor.RunUntil([&] { return s.chair.IsChairEmpty(); }, 5));
    // Runs on well past the release, so a service left over from the dropped calls would have time
    // to add a second entry.
    s.floor.RunFor(3);
    ASSERT_EQ(s.floor.Count("customer_served"), 1) << "one service per visit";
    EXPECT_EQ(s.floor.Journal().Entries().back()["by"], "player");
}

TEST(Chair, ABoughtChairRaisesTheCountOnceAndARestoredOneNever) {
    FloorDirs dirs;
    {
        Floor floor(dirs);
        SalonChair& chair = floor.AddChair({0, 0, 0});
        // Puts the chair up for sale, the state from which HandleUnlock can open it. The return
        // value tells whether this call did the opening.
        chair.OverrideState(State::AVAILABLE_FOR_UNLOCK);
        floor.Open();
        floor.Runtime().Step();
        EXPECT_TRUE(chair.HandleUnlock());
        EXPECT_FALSE(chair.HandleUnlock()) << "already open";
        EXPECT_EQ(floor.Manager().ChairUnlockedCount(), 1);
        EXPECT_EQ(floor.Count("chair_unlocked"), 1);
        EXPECT_EQ(floor.Journal().Entries().back()["count"], 1);
    }
    Floor floor(dirs);
    SalonChair& chair = floor.AddChair({0, 0, 0});
    floor.Open();
    floor.Runtime().Step();
    // Reaches the same state as a purchase without going through HandleUnlock. The count of 1
    // comes from the saves of the first world, so restoring must neither raise it nor write a
    // journal entry.
    chair.OverrideState(State::AVAILABLE);  // what the map does at load
    EXPECT_EQ(floor.Manager().ChairUnlockedCount(), 1);
    EXPECT_EQ(floor.Count("chair_unlocked"), 0);
}

TEST(Chair, AChairThatBecomesAvailableJoinsTheSalon) {
    FloorDirs dirs;
    Floor floor(dirs);
    floor.Open();
    floor.Runtime().Step();
    // The salon is open but has no chairs. The chair added below joins through its change of
    // state, and the customer who spawns afterwards shows that the salon really uses it.
    ASSERT_TRUE(floor.Manager().SalonChairs().empty());
    SalonChair& chair = floor.AddChair({0, 0, 0});
    chair.OverrideState(State::AVAILABLE);
    ASSERT_EQ(floor.Manager().SalonChairs().size(), 1u);
    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 1; }, 6));
}

TEST(Chair, ShippedChairZoneBuildsWithBothServicesAndItsPartsHidden) {
    FloorDirs dirs;
    // The chair zone is copied together with the unlock trigger and price label templates, so it's
    // built here from shipped content alone.
    for (const char* name : {"Zone_Chair", "UnlockTrigger", "PriceLabel"}) {
        std::ifstream in(std::filesystem::path(SALON_SOURCE_DIR) / "content/templates" / (std::string(name) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        dirs.content.Write(std::string("templates/") + name + ".json", text.str());
    }
    Floor floor(dirs);
    Engine::InstantiateResult made = Engine::Instantiate(floor.Runtime(), "Zone_Chair");
    ASSERT_TRUE(made) << made.error;
    auto* chair = made->GetComponent<SalonChair>();
    ASSERT_NE(chair, nullptr);
    for (ServiceType service : kAllServiceTypes) {
        // ConfigFor gives a pointer and the result is checked for null, so a service left out of
        // the template fails here before its sign is read.
        const SalonChair::ServiceConfig* config = chair->ConfigFor(service);
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(config->ServiceUIPanel);
        EXPECT_FALSE(config->ServiceUIPanel->ActiveSelf());
    }
    EXPECT_EQ(chair->ConfigFor(ServiceType::DYE)->AssignedAIState, AIState::DYEING);
    EXPECT_EQ(chair->ConfigFor(ServiceType::HAIRCUT)->AssignedPlayerState, PlayerState::CUTTING);
    // These references are wired in the template. An unset one converts to false, so this single
    // check covers them all.
    EXPECT_TRUE(chair->CustomerInteractionPoint && chair->PlayerPosition && chair->m_RadialFill && chair->m_ZoneCollider);
    EXPECT_FALSE(chair->m_RadialBarHolder->ActiveSelf());
    EXPECT_FALSE(chair->m_StatisfylingParticleCollection->m_Particles.empty());
}

TEST(Chair, AChairGoneMidServiceLetsTheCustomerAndThePlayerGo) {
    struct Case {
        const char* name;
        bool destroy;
        double into;  // seconds into the 0.5 + 3 + 0.3 s service
    };
    // The times hit each stretch of the service: 0.2 lies in the step-in that ends at 0.5, 2.0 in
    // the work that ends at 3.5, and 3.6 in the getting up that ends at 3.8. In the last case the
    // player has already been released.
    const Case cases[] = {{"disabled while the player steps in", false, 0.2},
                          {"disabled at work", false, 2.0},
                          {"destroyed at work", true, 2.0},
                          {"disabled while the customer gets up", false, 3.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloorDirs dirs;
        Seated s(dirs, ServiceType::HAIRCUT, 3);
        ASSERT_NE(s.customer, nullptr);
        Engine::Ref<CustomerAI> customer = Engine::RefTo(s.customer);
        // A reference that turns false when the chair is destroyed, unlike the plain C++ reference
        // in Seated.
        Engine::Ref<SalonChair> chair = s.chair;
        s.floor.GiveItem(s.player, ServiceType::HAIRCUT);
        s.chair.BeginZoneInteraction();
        ASSERT_TRUE(s.chair.IsBusy());
        s.floor.RunFor(c.into);
        if (c.destroy)
            s.floor.Runtime().Destroy(s.chair.GetGameObject());
        else
            s.chair.GetGameObject().SetActive(false);
        s.floor.Runtime().Step();
        EXPECT_EQ(s.player.CurrentState(), PlayerState::IDLE) << "the player walks again";
        ASSERT_TRUE(customer);
        const AIState state = customer->CurrentState();
        EXPECT_TRUE(state == AIState::MOVE_TO_COUNTER || state == AIState::IDLE) << "the customer does not stay seated";
        EXPECT_EQ(s.floor.Count("customer_served"), 0) << "a service cut short is not counted";
        // After the destroy, s.chair no longer refers to a living object, so this case has to
        // leave the loop body before the lines that use it.
        if (c.destroy) {
            EXPECT_FALSE(chair);
            continue;
        }
        EXPECT_EQ(s.chair.CurrentPhase(), SalonChair::Phase::FREE);
        s.chair.GetGameObject().SetActive(true);
        // Longer than the whole 3.8 s service, so any wait that survived the interruption would
        // have finished and been counted.
        s.floor.RunFor(4);
        EXPECT_EQ(s.floor.Count("customer_served"), 0) << "nothing of the old service runs on";
        EXPECT_FALSE(s.chair.m_RadialBarHolder->ActiveSelf());
    }
}

TEST(Chair, ACustomerRemovedOnItsWayOrSeatedFreesTheChair) {
    FloorDirs dirs;
    Seated s(dirs, ServiceType::HAIRCUT, 3);
    ASSERT_NE(s.customer, nullptr);
    ASSERT_TRUE(s.chair.Promise());
    EXPECT_FALSE(s.chair.Promise()) << "promised once";
    // The customer vanishes while the chair is both occupied and promised to a stylist. Both
    // claims must be dropped, or the chair would stay blocked.
    s.floor.Runtime().Destroy(s.customer->GetGameObject());
    s.floor.Runtime().Step();
    EXPECT_EQ(s.chair.CurrentPhase(), SalonChair::Phase::FREE);
    EXPECT_FALSE(s.chair.IsAssignedToAIStylist());
    // The first spawn was the customer just removed. A second one can only be given this chair if
    // it is truly free.
    ASSERT_TRUE(s.floor.RunUntil([&] { return s.floor.Count("customer_spawned") == 2; }, 6)) << "the next one comes";
}

}  // namespace
