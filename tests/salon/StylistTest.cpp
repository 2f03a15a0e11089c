/*
 * Follows the hired stylists from upgrade level to finished service: who is hired, who gets a
 * chair, the walk to the stack counter for a tool, the walk to the chair, the service and the
 * return to idle. Each test builds a Salon, seats a customer and steps the world until the stylist
 * reaches an expected state. Saved levels live in the CounterDirs, so a second Salon on the same
 * directories acts as a restart, while tests that loop over cases make new directories for each
 * case. Two tests break the sequence midway, by letting the player take the chair or by removing
 * it.
 */
#include <gtest/gtest.h>

#include "tests/salon/CounterWorld.h"

namespace {

using namespace CounterTesting;
using State = StylistController::StylistState;

constexpr Engine::Vector3 kHaircutCounter{-8, 0, 12};
constexpr Engine::Vector3 kDyeCounter{8, 0, 12};

// A salon with both stack counters, the till and one chair; stylists spawn at (-4, 0, 0) (ONE)
// and (4, 0, 0) (TWO).
class Stylists : public ::testing::Test {
protected:
    // The levels are set before the manager is added, so a stylist above level 1 is hired at load
    // and not as a new purchase. The chair and manager pointers refer to objects inside the world
    // and must not be used once those are destroyed.
    struct Salon {
        explicit Salon(CounterDirs& dirs, int stylistOneLevel, int stylistTwoLevel,
                       Engine::Vector3 chairAt = {0, 0, 8})
            : world(dirs) {
            world.SetLevel(Upgradable::STYLIST_1, stylistOneLevel);
            world.SetLevel(Upgradable::STYLIST_2, stylistTwoLevel);
            world.AddStackCounter(ServiceType::HAIRCUT, kHaircutCounter);
            world.AddStackCounter(ServiceType::DYE, kDyeCounter);
            world.AddCounter();
            chair = &world.AddChair(chairAt);
            manager = &world.AddStylistsManager();
            world.Runtime().Step();
        }
        CounterWorld world;
        SalonChair* chair = nullptr;
        StylistsManager* manager = nullptr;
    };

    CounterDirs dirs;
};

TEST_F(Stylists, TheFirstLevelBoughtHiresWithTheEffectAndARestartHiresWithout) {
    {
        // The inner scope ends this Salon before the next one opens the same directories.
        Salon salon(dirs, 1, 1);
        EXPECT_EQ(salon.manager->StylistONE(), nullptr);
        salon.world.SetLevel(Upgradable::STYLIST_1, 2);
        ASSERT_NE(salon.manager->StylistONE(), nullptr);
        EXPECT_EQ(salon.manager->StylistONE()->m_StylistType, StylistController::Stylist::ONE);
        EXPECT_EQ(salon.world.CountObjects("UpgradeFx"), 1);
        EXPECT_EQ(salon.world.Count("stylist_hired"), 1);
        salon.world.SetLevel(Upgradable::STYLIST_1, 3);
        // Asking again once the stylist is there must not create a second one.
        salon.manager->ActivateStylistForFirstTime();
        EXPECT_EQ(salon.world.All<StylistController>().size(), 1u) << "later levels hire nobody";
        EXPECT_EQ(salon.world.Journal().Entries().back()["stylist"], "ONE");
    }
    // The levels of 1 passed here do not lower the saved level 3, so ONE is hired during
    // construction and TWO is not.
    Salon salon(dirs, 1, 1);
    salon.world.Runtime().Step();
    ASSERT_NE(salon.manager->StylistONE(), nullptr) << "level 3 is saved";
    EXPECT_EQ(salon.manager->StylistTWO(), nullptr);
    EXPECT_EQ(salon.world.CountObjects("UpgradeFx"), 0) << "hired at load without the effect";
    EXPECT_LT(Engine::Vector3::Distance(salon.manager->StylistONE()->GetTransform().Position(), {-4, 0, 0}), 1e-3f);
    EXPECT_TRUE(salon.manager->StylistONE()->IsStylistFree);
    EXPECT_FALSE(salon.manager->StylistONE()->m_AIAgent->Enabled()) << "a stylist waiting for work leaves the crowd";
}

TEST_F(Stylists, BothFreeTheNearerTakesTheChairAndOneWinsATie) {
    struct Case {
        float chairX;
        bool one;
    };
    // Seen from the spawns at x -4 and 4, a chair at (0, 0, 8) is about 8.9 away from both, and
    // the tie goes to ONE. At x = 2 the distances are 10 for ONE and about 8.2 for TWO, so TWO
    // goes; x = -2 mirrors that.
    for (const Case& c : {Case{0, true}, Case{2, false}, Case{-2, true}}) {
        SCOPED_TRACE(c.chairX);
        CounterDirs caseDirs;
        Salon salon(caseDirs, 2, 2, {c.chairX, 0, 8});
        salon.world.SeatCustomer(*salon.chair, ServiceType::HAIRCUT);
        salon.world.Runtime().Step();
        StylistController* one = salon.manager->StylistONE();
        StylistController* two = salon.manager->StylistTWO();
        ASSERT_TRUE(one && two);
        EXPECT_EQ(one->Chair() == salon.chair, c.one);
        EXPECT_EQ(two->Chair() == salon.chair, !c.one);
        EXPECT_TRUE(salon.chair->IsAssignedToAIStylist());
        EXPECT_TRUE((c.one ? two : one)->IsStylistFree);
    }
}

// ONE stays at level 1 and is not hired. The customer then waits the full two seconds without a
// stylist, although with both hired a chair is assigned within one step.
TEST_F(Stylists, StylistTwoAloneIsNotSentToChairs) {
    Salon salon(dirs, 1, 2);
    ASSERT_NE(salon.manager->StylistTWO(), nullptr);
    salon.world.SeatCustomer(*salon.chair, ServiceType::HAIRCUT);
    salon.world.RunFor(2);
    EXPECT_EQ(salon.manager->StylistTWO()->CurrentState(), State::IDLE);
    EXPECT_FALSE(salon.chair->IsAssignedToAIStylist());
}

TEST_F(Stylists, AStylistFetchesTheToolAtItsCounterServesAndUsesItUp) {
    struct Case {
        ServiceType service;
        const char* tool;
        Engine::Vector3 counter;
        State working;
    };
    const Case cases[] = {{ServiceType::DYE, "StackItem_PaintCan", kDyeCounter, State::DYEING},
                          {ServiceType::HAIRCUT, "StackItem_Scissors", kHaircutCounter, State::CUTTING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kServiceTypeNames.ToName(c.service));
        // New directories let both cases expect the same totals, one payment and 20 coins.
        CounterDirs caseDirs;
        Salon salon(caseDirs, 2, 1);
        CounterWorld& world = salon.world;
        StylistController& stylist = *salon.manager->StylistONE();
        CustomerAI& customer = world.SeatCustomer(*salon.chair, c.service);
        world.Runtime().Step();
        EXPECT_EQ(stylist.CurrentState(), State::MOVE_TO_STACK);
        EXPECT_TRUE(stylist.m_AIAgent->Enabled());

        ASSERT_TRUE(world.RunUntil([&] { return stylist.CurrentState() == State::MOVE_TO_CHAIR; }, 10));
        // The stylist stops short of the counter on its lower z side, so the expected spot is the
        // counter's position less the approach distance along z.
        const Engine::Vector3 spot = c.counter - Engine::Vector3{0, 0, StylistController::kStackApproachDistance};
        EXPECT_LT(Engine::Vector3::Distance(stylist.GetTransform().Position(), spot), 0.6f) << "in front of the counter";
        ASSERT_NE(stylist.CarriedTool(), nullptr);
        EXPECT_EQ(stylist.CarriedTool()->Name(), c.tool);
        ASSERT_NE(stylist.CarriedStackItem(), nullptr);
        EXPECT_EQ(stylist.CarriedStackItem()->ServiceType, c.service);
        // The carried tool is the single one in the world, so the count of 0 after the service
        // starts proves that this one was used up.
        EXPECT_EQ(world.CountObjects(c.tool), 1);

        ASSERT_TRUE(world.RunUntil([&] { return stylist.CurrentState() == c.working; }, 10));
        EXPECT_TRUE(salon.chair->IsBusy());
        world.Runtime().Step();
        EXPECT_EQ(world.CountObjects(c.tool), 0) << "the tool is used up";
        const bool dye = c.service == ServiceType::DYE;
        // The spray can and the scissors in the stylist's hands exclude each other: one is shown
        // according to the service, and both are hidden again when it ends.
        EXPECT_EQ(stylist.m_SprayCans[0]->ActiveSelf(), dye);
        EXPECT_EQ(stylist.m_SissorsAnimator[0]->GetGameObject().ActiveSelf(), !dye);

        const double serviceEnds = world.Time() + 0.5 + stylist.GetHaircutTime() + 0.5;
        // No step runs between the two clock readings, so the limit is the haircut time plus one
        // second. The wait fails if the stylist is not idle by then.
        ASSERT_TRUE(world.RunUntil([&] { return stylist.CurrentState() == State::IDLE; }, serviceEnds - world.Time()));
        EXPECT_TRUE(stylist.IsStylistFree);
        EXPECT_EQ(stylist.CarriedTool(), nullptr);
        EXPECT_FALSE(stylist.m_SprayCans[0]->ActiveSelf());
        EXPECT_FALSE(stylist.m_SissorsAnimator[0]->GetGameObject().ActiveSelf());
        EXPECT_FALSE(stylist.m_AIAgent->Enabled());
        world.RunFor(0.5);
        EXPECT_TRUE(salon.chair->IsChairEmpty()) << "the customer has left for the counter";

        // Served, it queues at the till and pays the player there.
        ASSERT_TRUE(world.RunUntil([&] { return customer.CurrentState() == AIState::IDLE; }, 10));
        world.Counter().BeginZoneInteraction();
        world.RunFor(1);
        EXPECT_EQ(world.Count("customer_paid"), 1);
        EXPECT_EQ(world.Money().GetCurrencyCount(Currency::COINS), 20);
    }
}

TEST_F(Stylists, ThePlayerTakingTheChairFirstSendsTheWalkingStylistBackToIdle) {
    Salon salon(dirs, 2, 1);
    CounterWorld& world = salon.world;
    PlayerController& player = world.AddPlayer({0, 0, 6});
    world.Runtime().Step();
    // The player needs the matching item to be able to serve. It is added before the customer sits
    // down, and the half second lets it settle on the stack.
    player.PlayerStackManager()->AddItemInStack(ServiceType::HAIRCUT, player.GetGameObject());
    world.RunFor(0.5);
    StylistController& stylist = *salon.manager->StylistONE();
    world.SeatCustomer(*salon.chair, ServiceType::HAIRCUT);
    ASSERT_TRUE(world.RunUntil([&] { return stylist.CurrentState() == State::MOVE_TO_STACK; }, 1));
    world.RunFor(0.3);
    const Engine::Vector3 walkedTo = stylist.GetTransform().Position();

    salon.chair->BeginZoneInteraction();
    ASSERT_TRUE(salon.chair->IsBusy()) << "the player serves";
    // One step is enough for the stylist to notice that its chair is taken and to give up the
    // walk.
    world.Runtime().Step();
    EXPECT_EQ(stylist.CurrentState(), State::IDLE);
    EXPECT_TRUE(stylist.IsStylistFree);
    EXPECT_EQ(stylist.Chair(), nullptr);
    EXPECT_FALSE(stylist.m_AIAgent->Enabled());
    world.RunFor(1);
    // Compared with the place noted after 0.3 s of walking; a stylist still heading for the
    // counter would be well beyond half a unit a second later.
    EXPECT_LT(Engine::Vector3::Distance(stylist.GetTransform().Position(), walkedTo), 0.5f) << "it stops where it is";
    EXPECT_EQ(stylist.CurrentState(), State::IDLE) << "the busy chair is not handed out again";
}

// Disabling and destroying the chair must end the same way: the stylist is free after one step,
// and the customer goes on to the till instead of staying with the lost seat.
TEST_F(Stylists, AChairGoneMidServiceSendsTheStylistBackToWork) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        CounterDirs caseDirs;
        Salon salon(caseDirs, 2, 1);
        CounterWorld& world = salon.world;
        StylistController& stylist = *salon.manager->StylistONE();
        // Held as a Ref so that the test can check that the customer outlives the chair.
        Engine::Ref<CustomerAI> customer = world.SeatCustomer(*salon.chair, ServiceType::HAIRCUT);
        ASSERT_TRUE(world.RunUntil([&] { return stylist.CurrentState() == State::CUTTING; }, 20));
        ASSERT_EQ(salon.chair->ServingStylist(), &stylist);
        world.RunFor(1);
        if (destroy)
            world.Runtime().Destroy(salon.chair->GetGameObject());
        else
            salon.chair->GetGameObject().SetActive(false);
        world.Runtime().Step();
        EXPECT_EQ(stylist.CurrentState(), State::IDLE);
        EXPECT_TRUE(stylist.IsStylistFree);
        ASSERT_TRUE(customer);
        EXPECT_EQ(customer->CurrentState(), AIState::MOVE_TO_COUNTER) << "the customer walks to the till";
        // After the destroy case the chair pointer no longer refers to a live object, so the chair
        // itself is examined just in the disabled case.
        if (!destroy) {
            EXPECT_TRUE(salon.chair->IsChairEmpty());
        }
    }
}

}  // namespace
