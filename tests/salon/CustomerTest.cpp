/*
 * Puts customers on a simulated salon floor and checks what they show, where they walk and when
 * they are removed as their state changes. Each test builds a Floor from a FloorDirs declared just
 * before it. A customer comes either from Make, which instantiates a template and initialises it
 * by hand, or from the opened manager's own spawning. The tests then switch states directly, step
 * the runtime in game seconds, and read hair, agent and queue back. The last test applies the same
 * stepping to MoveOnPath, which needs no customer.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/Visual.h"
#include "engine/ui/InputSystem.h"
#include "salon/MoveOnPath.h"
#include "salon/SalonCounter.h"
#include "tests/salon/FloorFixture.h"

namespace {

using namespace FloorTesting;
using IdleArcade::Upgradable;

// Adds one for each style that is set and active. The && stops at an empty reference, so a missing
// style counts as zero and is not dereferenced.
int ActiveCount(const std::vector<Engine::Ref<Engine::GameObject>>& styles) {
    int n = 0;
    for (const auto& s : styles) n += s && s->ActiveSelf();
    return n;
}

// Builds one customer without the manager's spawning, at the same point as the floor's entry. The
// tests that depend on an upgrade level raise it before calling this, because the checks on hair
// follow straight after with no step in between.
CustomerAI& Make(Floor& floor, const char* templateName, ServiceType service) {
    Engine::InstantiateResult made = Engine::Instantiate(floor.Runtime(), templateName, nullptr, Engine::Vector3{0, 0, -10});
    EXPECT_TRUE(made) << made.error;
    CustomerAI& customer = *made->GetComponent<CustomerAI>();
    customer.InitialiseCustoemr(service);
    return customer;
}

// From level 2 up the table fits (level - 1) / 3 in whole numbers, modulo 3: level 7 gives 6 / 3 =
// 2, and level 10 gives 9 / 3 = 3, which wraps to 0. Level 1 would give 0 by that rule but is
// expected to take style 2.
TEST(Customer, FinishedHaircutStyleFollowsTheServiceLevel) {
    struct Case {
        int level, style;
    };
    // Three finished styles: level 1 the last, then one style per three levels, wrapping round.
    const Case cases[] = {{1, 2}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FloorDirs dirs;
        Floor floor(dirs);
        floor.SetLevel(Upgradable::HAIRCUT_MALE, c.level);
        floor.SetLevel(Upgradable::HAIRCUT_FEMALE, c.level);
        for (const char* t : {"Customer_Male", "Customer_Female"}) {
            CustomerAI& customer = Make(floor, t, ServiceType::HAIRCUT);
            EXPECT_EQ(customer.GroomedHairNumber(), c.style) << t;
            EXPECT_EQ(ActiveCount(customer.m_MessedUpHair), 1) << "one messy style shows";
            EXPECT_EQ(ActiveCount(customer.m_GroomedHair), 0) << "finished styles wait for the haircut";
            // With the count of one above, this proves that the index names the style on show,
            // whichever style was picked.
            EXPECT_TRUE(customer.m_MessedUpHair[customer.MessyHairAssigner]->ActiveSelf());
        }
    }
}

TEST(Customer, DyeColourFollowsTheDyeLevelAndWrapsRoundTheColours) {
    FloorDirs dirs;
    Floor floor(dirs);
    // The number of colours is read from a first customer, so the cases follow the template. With
    // five colours, level 5 expects index 4, level 6 wraps to 0 and level 8 gives 2.
    const int colours = static_cast<int>(Make(floor, "Customer_Dye", ServiceType::DYE).m_ColorsForHair.size());
    // The case of level 3 expects index 2, which needs at least three colours.
    ASSERT_GE(colours, 3);
    struct Case {
        int level, index;
    };
    // Levels must rise from case to case, since they share one floor and SetLevel does not lower a
    // level.
    const Case cases[] = {{1, 0}, {3, 2}, {colours, colours - 1}, {colours + 1, 0}, {colours + 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        floor.SetLevel(Upgradable::HAIR_DYE, c.level);
        CustomerAI& customer = Make(floor, "Customer_Dye", ServiceType::DYE);
        EXPECT_EQ(customer.ColoredHairNumber(), c.index);
        EXPECT_EQ(ActiveCount(customer.m_WhiteHair), 1);
    }
    CustomerAI& bare = Make(floor, "Customer_Dye", ServiceType::DYE);
    bare.m_ColorsForHair.clear();
    // Make has already initialised this customer with its colours, so a second call is needed to
    // choose an index from the emptied list.
    bare.InitialiseCustoemr(ServiceType::DYE);
    EXPECT_EQ(bare.ColoredHairNumber(), 0) << "no colours: no index past the end";
    bare.ChangeState(AIState::DYEING);  // nothing to animate, nothing read
}

TEST(Customer, DyeingTurnsTheWhiteStyleToTheLevelsColourInSixSeconds) {
    FloorDirs dirs;
    Floor floor(dirs);
    // Level 2 selects colour index 1, the entry compared below.
    floor.SetLevel(Upgradable::HAIR_DYE, 2);
    CustomerAI& customer = Make(floor, "Customer_Dye", ServiceType::DYE);
    auto* hair = customer.m_WhiteHair[customer.MessyHairAssigner]->GetComponent<Engine::Visual>();
    ASSERT_NE(hair, nullptr);
    customer.ChangeState(AIState::WAITING);
    customer.ChangeState(AIState::DYEING);
    // Half way through the six seconds the colour must still differ from the final one, which
    // rules out an instant change. The next run ends at 6.1 s, just past the end.
    floor.RunFor(3);
    EXPECT_NE(hair->m_Color, customer.m_ColorsForHair[1]);
    floor.RunFor(3.1);
    EXPECT_EQ(hair->m_Color, customer.m_ColorsForHair[1]);
}

TEST(Customer, HaircutDropsEveryPieceWithinThreeQuartersOfThePlayerTimeAndClearsThemAway) {
    FloorDirs dirs;
    Floor floor(dirs, 4);
    CustomerAI& customer = Make(floor, "Customer_Male", ServiceType::HAIRCUT);
    // The test holds its own list of references, so it can still ask about the pieces once the
    // customer is destroyed.
    const auto pieces = customer.FracturedHairPieces();
    ASSERT_GE(pieces.size(), 4u);
    // With 8 pieces this expects 4 / 8 * 3 = 1.5. The 4 is the player haircut time given to the
    // floor.
    EXPECT_FLOAT_EQ(customer.TimeToDropOffHair(), 4.f / pieces.size() * 3);
    for (const auto& p : pieces) EXPECT_TRUE(p->IsKinematic());

    customer.ChangeState(AIState::HAIRCUT);
    EXPECT_EQ(ActiveCount(customer.m_GroomedHair), 1);
    floor.RunFor(3.1);  // three quarters of 4 s, and a little
    for (const auto& p : pieces) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->IsKinematic());
        EXPECT_NE(p->GetTransform().Parent(), &customer.GetGameObject()) << "fallen pieces leave the head";
    }
    // The customer leaves before the last pieces are swept: they still go, and nothing touches it.
    floor.Runtime().Destroy(customer.GetGameObject());
    // The last piece has fallen by about 3.1 s and goes about 4.2 s later, so 4.5 s more covers
    // it.
    floor.RunFor(4.5);
    for (const auto& p : pieces) EXPECT_FALSE(p) << "every piece is removed about 4.2 s after it fell";
}

TEST(Customer, SittingTakesTheAgentOutOfTheCrowdAndWalkingPutsItBack) {
    FloorDirs dirs;
    Floor floor(dirs);
    SalonChair& chair = floor.AddChair({0, 0, 0});
    floor.AddPlayer();
    floor.Open();
    ASSERT_TRUE(floor.RunUntil([&] { return floor.Count("customer_spawned") == 1; }, 6));
    CustomerAI& customer = *floor.Customers().at(0);
    auto* nav = floor.Runtime().GetSystem<Engine::NavigationSystem>();
    // The wait ends on the spawn event; one more frame passes before the state and the crowd are
    // read.
    floor.Runtime().Step();
    EXPECT_EQ(customer.CurrentState(), AIState::MOVE_TO_CHAIR);
    EXPECT_EQ(nav->CrowdAgentCount(), 1);
    ASSERT_TRUE(floor.RunUntil([&] { return customer.CurrentState() == AIState::WAITING; }, 10));
    EXPECT_EQ(nav->CrowdAgentCount(), 0) << "a seated customer does not steer";
    EXPECT_LT(Engine::Vector3::Distance(customer.GetTransform().Position(), chair.GetTransform().Position()), 0.01f);
    // Just after sitting down the model must be below half of its final 0.5, so a jump straight to
    // that height fails here. The 0.3 s that follow let the rise finish.
    EXPECT_LT(customer.m_CharacterModel->GetTransform().LocalPosition().y, 0.25f) << "the rise is animated";
    floor.RunFor(0.3);
    EXPECT_NEAR(customer.m_CharacterModel->GetTransform().LocalPosition().y, 0.5f, 1e-4f);

    customer.ChangeState(AIState::EXIT);
    EXPECT_EQ(nav->CrowdAgentCount(), 1);
    EXPECT_TRUE(customer.m_AIAgent->Enabled());
}

TEST(Customer, WalksToTheCounterFromTheFirstFrameOfLeavingTheChair) {
    FloorDirs dirs;
    Floor floor(dirs);
    Engine::Runtime& rt = floor.Runtime();
    Engine::GameObject& counterObject = rt.CreateGameObject("Counter");
    // The counter stays inactive until its interaction point is set, so it does not start half
    // wired.
    counterObject.SetActive(false);
    counterObject.GetTransform().SetPosition({6, 0, 4});
    auto& counter = counterObject.AddComponent<SalonCounter>();
    Engine::GameObject& point = rt.CreateGameObject("Queue Point", &counterObject);
    counter.CustomerInteractionPoint = point;
    counterObject.SetActive(true);
    floor.Manager().m_SalonCounter = counter;
    floor.Open();
    rt.Step();

    CustomerAI& customer = Make(floor, "Customer_Female", ServiceType::HAIRCUT);
    rt.Step();
    customer.ChangeState(AIState::MOVE_TO_COUNTER);
    // No step lies between the state change and this check, so the destination has to be set by
    // ChangeState itself.
    EXPECT_LT(Engine::Vector3::Distance(customer.m_AIAgent->Destination(), point.GetTransform().Position()), 0.01f);
    EXPECT_EQ(ActiveCount(customer.m_MessedUpHair), 0) << "the messy style is gone";
    ASSERT_TRUE(floor.RunUntil([&] { return customer.CurrentState() != AIState::MOVE_TO_COUNTER; }, 10));
    EXPECT_EQ(customer.CurrentState(), AIState::IDLE);
    ASSERT_EQ(counter.CustomersQueue().size(), 1u) << "arrived customers join the queue";
    EXPECT_EQ(counter.CustomersQueue()[0].Get(), &customer);
}

TEST(Customer, PayingCustomerWalksToTheExitAndIsRemovedThere) {
    FloorDirs dirs;
    Floor floor(dirs);
    floor.Open();
    floor.Runtime().Step();
    CustomerAI& made = Make(floor, "Customer_Male", ServiceType::HAIRCUT);
    // The customer is destroyed during this test. The reference then tests false, where a plain
    // C++ reference would dangle.
    Engine::Ref<CustomerAI> customer = made;
    floor.Runtime().Step();
    customer->ChangeState(AIState::IDLE);
    customer->CustomerPayCounter();
    EXPECT_EQ(customer->CurrentState(), AIState::EXIT);
    EXPECT_GT(customer->CostValue(), 0);
    Engine::Vector3 last;
    ASSERT_TRUE(floor.RunUntil(
        [&] {
            // RunUntil calls this before each step, so the last value kept is the position one
            // frame before the removal.
            if (customer) last = customer->GetTransform().Position();
            return !customer;
        },
        10));
    EXPECT_LT(Engine::Vector3::Distance(last, floor.Exit().GetTransform().Position()), 1.05f) << "gone at the door";
}

// The far end of a long queue can lie past the floor: the customer waits at the nearest floor point.
TEST(Customer, APlaceOffTheFloorIsWalkedToAsFarAsTheFloorGoes) {
    FloorDirs dirs;
    Floor floor(dirs);
    floor.Open();
    floor.Runtime().Step();
    CustomerAI& made = Make(floor, "Customer_Male", ServiceType::HAIRCUT);
    Engine::Ref<CustomerAI> customer = made;
    floor.Runtime().Step();
    customer->ChangeState(AIState::IDLE);
    const Engine::Vector3 start = customer->GetTransform().Position();
    // The customer starts near z = -10, so the target lies 15 units beyond the edge. The bounds
    // below accept a stop between 18 and 20.01.
    customer->SetMoveDestination({start.x, 0, 35});  // the floor ends at z = 20
    floor.Runtime().RunSeconds(20);
    const Engine::Vector3 p = customer->GetTransform().Position();
    EXPECT_GT(p.z, 18.f) << "walked towards the place from z = " << start.z;
    EXPECT_LT(p.z, 20.01f) << "and stayed on the floor";
}

TEST(MoveOnPath, FollowsItsPointsAndSlowsToAFifthWhileAFingerIsDown) {
    FloorDirs dirs;
    Floor floor(dirs);
    Engine::Runtime& rt = floor.Runtime();
    Engine::GameObject& object = rt.CreateGameObject("Mover");
    object.SetActive(false);
    auto& path = object.AddComponent<MoveOnPath>();
    // Two legs of 4 units in 2 s make 4 units a second, so the first corner is reached at 1 s.
    // With a finger down the next second covers 4 / 5 = 0.8 units. After release the remaining 3.2
    // units take 0.8 s, which fits in the last second.
    path.wayPoints = {{4, 0, 0}, {4, 0, 4}};
    path.duration = 2;
    object.SetActive(true);
    floor.RunFor(1);
    EXPECT_LT(Engine::Vector3::Distance(object.GetTransform().LocalPosition(), {4, 0, 0}), 0.1f) << "half way in 1 s";
    rt.GetSystem<Engine::InputSystem>()->InjectFingerDown(0, {10, 10});
    floor.RunFor(1);
    EXPECT_NEAR(object.GetTransform().LocalPosition().z, 0.8f, 0.15f) << "a fifth of the speed";
    rt.GetSystem<Engine::InputSystem>()->InjectFingerUp(0, {10, 10});
    floor.RunFor(1);
    EXPECT_LT(Engine::Vector3::Distance(object.GetTransform().LocalPosition(), {4, 0, 4}), 0.01f);
    EXPECT_FALSE(path.IsRunning()) << "played once without loop";

    // Stopping a path that has already finished must leave it stopped.
    path.OnStopAnimationsInTrampoline(&object);
    EXPECT_FALSE(path.IsRunning());
}

}  // namespace

