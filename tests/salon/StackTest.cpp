/*
 * Drives the player's carried stack in a real runtime: items fly in from a spawn object, are used
 * up by service type, are handed out by a counter zone and are thrown away at a dustbin zone. The
 * tests open and close zones by calling BeginZoneInteraction and EndZoneInteraction themselves,
 * then step the game clock to let flights, fills and throws play out. Results are read from the
 * stack's list, the item transforms and the run's journal. A Ref to an item turns false once the
 * item is destroyed, which is how the tests see that an animation has finished.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/Animator.h"
#include "engine/ui/Image.h"
#include "fixtures/LogCapture.h"
#include "salon/DustbinZone.h"
#include "salon/PlayerStackManager.h"
#include "salon/StackCounterZone.h"
#include "salon/StackItem.h"
#include "tests/salon/PlayerFloor.h"

namespace {

using namespace PlayerTesting;
using Engine::Vector3;

// The order of the members matters: C++ builds them as declared, so the directory exists before
// the run opens it, the player comes from the run and the stack from the player. Destruction goes
// the other way, ending the run before its directory goes.
class Stack : public ::testing::Test {
protected:
    Stack() : run(data.Path()), player(run.MakePlayer()), stack(*player.PlayerStackManager()) {
        spawn = &run.Runtime().CreateGameObject("Spawn");
        spawn->GetTransform().SetPosition({3, 1, 3});
    }

    // Listed from bottom to top, so the last entry is the item added last.
    std::vector<ServiceType> Types() const {
        std::vector<ServiceType> out;
        for (const auto& item : stack.ActiveStackList()) out.push_back(item->ServiceType);
        return out;
    }
    // Returns a copy, so Refs taken here stay usable after the stack drops an item and the indices
    // of its own list shift.
    std::vector<Engine::Ref<StackItem>> Items() const { return stack.ActiveStackList(); }
    // All items are added in the same frame and fly together. Their order is still that of the
    // calls, because an item joins the list when it is added and not when it lands.
    void Fill(std::initializer_list<ServiceType> types) {
        for (ServiceType t : types) stack.AddItemInStack(t, *spawn);
        run.RunFor(1.0);  // every flight has landed
    }

    TempDir data{"stack-data"};
    PlayerRun run;
    PlayerController& player;
    PlayerStackManager& stack;
    Engine::GameObject* spawn = nullptr;
};

// The first item is caught in mid-flight at 0.3 s, where the spawn's height of 1 plus the rise of
// 5 gives 6. The other two are added afterwards, so they stack above an item already on its way.
TEST_F(Stack, ItemsRiseFromTheSpawnThenLandOnTheAnchorSpacedByTheirHeights) {
    stack.AddItemInStack(ServiceType::HAIRCUT, *spawn);
    EXPECT_EQ(stack.Count(), 1) << "the item belongs to the stack before it lands";
    run.RunFor(0.3);
    StackItem& first = *Items()[0];
    EXPECT_NEAR(first.GetTransform().Position().y, 6.f, 0.05f) << "5 units straight up from the spawn";
    EXPECT_NEAR(first.GetTransform().Position().x, 3.f, 1e-4f);
    stack.AddItemInStack(ServiceType::DYE, *spawn);
    stack.AddItemInStack(ServiceType::HAIRCUT, *spawn);
    run.RunFor(1.0);

    Engine::GameObject* anchor = stack.m_StackItemsParent.Get();
    ASSERT_NE(anchor, nullptr);
    // Scissors are 0.2 high, paint cans 0.4; each gap is half of each neighbour plus 0.1.
    const float expected[] = {0.f, 0.1f + 0.2f + 0.1f, 0.4f + 0.2f + 0.1f + 0.1f};
    // The heights work out to 0, 0.4 and 0.8. They are compared in local space, so the place where
    // the player's anchor stands does not matter.
    for (size_t i = 0; i < 3; ++i) {
        Engine::Transform& t = Items()[i]->GetTransform();
        EXPECT_EQ(t.Parent(), anchor) << "item " << i;
        EXPECT_NEAR(t.LocalPosition().y, expected[i], 1e-4f) << "item " << i;
        EXPECT_NEAR(t.LocalPosition().x, 0.f, 1e-4f) << "item " << i;
    }
    EXPECT_EQ(run.Journal().Count("item_stacked"), 3);
    // The last journal entry belongs to the third item and carries the stack's size after it was
    // added.
    EXPECT_EQ(run.Journal().Entries().back()["service"], "HAIRCUT");
    EXPECT_EQ(run.Journal().Entries().back()["count"], 3);
}

TEST_F(Stack, TakingAnItemFromTheMiddleLowersTheItemsAboveByItsHeight) {
    Fill({ServiceType::HAIRCUT, ServiceType::DYE, ServiceType::HAIRCUT});
    // Both Refs are taken before the removal, since index 1 will mean another item afterwards.
    Engine::Ref<StackItem> middle = Items()[1];
    Engine::Ref<StackItem> top = Items()[2];
    const float topBefore = top->GetTransform().LocalPosition().y;
    const float removedHeight = middle->Height();
    ASSERT_NEAR(removedHeight, 0.4f, 1e-4f);

    EXPECT_TRUE(stack.CheckAndStartInteraction(ServiceType::DYE));
    EXPECT_EQ(Types(), (std::vector<ServiceType>{ServiceType::HAIRCUT, ServiceType::HAIRCUT}));
    // The drop is the removed item's height alone, without the 0.1 gap: 0.8 - 0.4 = 0.4. Two
    // scissors stacked afresh would sit 0.3 apart, so the spacing after a removal is not the same
    // as after a new fill.
    EXPECT_NEAR(top->GetTransform().LocalPosition().y, topBefore - removedHeight, 1e-4f);
    EXPECT_EQ(run.Journal().Entries().back()["event"], "item_used");
    EXPECT_EQ(run.Journal().Entries().back()["count"], 2);

    run.RunFor(0.15);
    // The item has left the list but must still exist here, or the scale check below would go
    // through a dead Ref.
    ASSERT_TRUE(middle);
    EXPECT_LT(middle->GetTransform().LocalScale().x, 1.f) << "the used item shrinks away";
    run.RunFor(0.3);
    EXPECT_FALSE(middle) << "and is destroyed once it has shrunk";

    EXPECT_FALSE(stack.CheckAndStartInteraction(ServiceType::DYE)) << "no paint can is left";
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_TRUE(stack.CheckAndStartInteraction(ServiceType::HAIRCUT));
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(Stack, TheTopmostItemOfTheTypeIsUsedFirst) {
    Fill({ServiceType::HAIRCUT, ServiceType::DYE, ServiceType::HAIRCUT});
    Engine::Ref<StackItem> bottom = Items()[0];
    Engine::Ref<StackItem> middle = Items()[1];
    EXPECT_TRUE(stack.CheckAndStartInteraction(ServiceType::HAIRCUT));
    ASSERT_EQ(Items().size(), 2u);
    // The types left over are checked by identity: taking the lower scissors would also leave two
    // items, but different ones.
    EXPECT_EQ(Items()[0], bottom);
    EXPECT_EQ(Items()[1], middle);
    EXPECT_NEAR(middle->GetTransform().LocalPosition().y, 0.4f, 1e-4f) << "taking the top moves nothing";
}

TEST_F(Stack, AnItemTakenWhileRisingNeverLandsOnTheStack) {
    stack.AddItemInStack(ServiceType::DYE, *spawn);
    Engine::Ref<StackItem> rising = Items()[0];
    // At 0.1 s the item is still on its way up, yet it can be taken because it has been in the
    // list since it was added.
    run.RunFor(0.1);
    EXPECT_TRUE(stack.CheckAndStartInteraction(ServiceType::DYE));
    run.RunFor(1.0);
    EXPECT_FALSE(rising) << "its flight ends with it and it is destroyed after shrinking";
}

TEST_F(Stack, ALevelOneStackHoldsFiveAndTheCounterStopsFillingThen) {
    Fixtures::LogCapture log;
    auto& counter = *run.Make("Zone_StackCounter", {6, 0, 0}).GetComponent<StackCounterZone>();
    run.RunFor(0.1);
    counter.BeginZoneInteraction();
    run.RunFor(7.0);
    EXPECT_EQ(stack.Count(), 5);
    EXPECT_EQ(stack.MaxLimit(), 5);
    EXPECT_FALSE(counter.IsFilling()) << "no fill starts once the stack is full";
    EXPECT_FALSE(log.Has(Engine::LogLevel::Info, {"MAX LIMIT OF STACKING REACHED"})) << "the counter never overfills";
    for (ServiceType t : Types()) EXPECT_EQ(t, ServiceType::HAIRCUT);

    // The counter stops by itself, so the stack's own limit is tried with a direct add. The sixth
    // item is turned away with a log line, and neither the count nor the journal changes.
    stack.AddItemInStack(ServiceType::DYE, *spawn);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, {"MAX LIMIT OF STACKING REACHED"}));
    EXPECT_EQ(stack.Count(), 5);
    EXPECT_EQ(run.Journal().Count("item_stacked"), 5);
}

TEST_F(Stack, TheCapacityFollowsTheStackSizeLevelOnEveryRead) {
    IdleArcade::UpgradeManager& upgrades = run.MakeUpgrades();
    stack.m_UpgradeManager = upgrades;
    EXPECT_EQ(stack.MaxLimit(), 5);
    upgrades.IncrementUpgradableLevel(IdleArcade::Upgradable::STACK_SIZE);
    EXPECT_EQ(stack.MaxLimit(), 6) << "read again, not cached from the start";

    // The counter fills to six as well, so it follows the raised limit and not a fixed five.
    auto& counter = *run.Make("Zone_StackCounter", {6, 0, 0}).GetComponent<StackCounterZone>();
    run.RunFor(0.1);
    counter.BeginZoneInteraction();
    run.RunFor(8.0);
    EXPECT_EQ(stack.Count(), 6);
}

// The player leaves at 0.5 s, before the opening at 0.8 s. Leaving has to empty the bar at once
// and cancel the opening, and the next visit has to start from zero.
TEST_F(Stack, LeavingTheCounterHalfWayEmptiesTheBarAndGivesNothing) {
    auto& counter = *run.Make("Zone_StackCounter_Dye", {6, 0, 0}).GetComponent<StackCounterZone>();
    ASSERT_EQ(counter.CounterServiceType(), ServiceType::DYE);
    Engine::Image* fill = counter.m_RadialFill.Get();
    Engine::Animator* model = counter.m_ModelAnimator.Get();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(model, nullptr);
    run.RunFor(0.1);

    // Frame by frame: the counter's "Give" trigger is set for one frame only.
    auto giveTimes = [&](double seconds) {
        std::vector<double> times;
        const double end = run.Runtime().GetClock().Time() + seconds;
        while (run.Runtime().GetClock().Time() < end) {
            run.Runtime().Step();
            if (model->IsTriggerSet("Give")) times.push_back(run.Runtime().GetClock().Time());
        }
        return times;
    };
    counter.BeginZoneInteraction();
    EXPECT_TRUE(giveTimes(0.5).empty());
    EXPECT_GT(fill->FillAmount(), 0.3f);
    EXPECT_LT(fill->FillAmount(), 1.f);
    counter.EndZoneInteraction();
    EXPECT_EQ(fill->FillAmount(), 0.f);
    EXPECT_TRUE(giveTimes(2.0).empty()) << "the opening due at 0.8 s was called off";
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(fill->FillAmount(), 0.f);

    counter.BeginZoneInteraction();
    const double again = run.Runtime().GetClock().Time();
    // The window is long enough for one opening at 0.8 s and too short for a second full fill.
    const std::vector<double> gives = giveTimes(1.05);
    ASSERT_EQ(gives.size(), 1u);
    // Had the first half second been kept, the trigger would come about 0.3 s after the second
    // entry instead of 0.8 s.
    EXPECT_NEAR(gives[0] - again, 0.8, 0.05);
    EXPECT_EQ(Types(), std::vector<ServiceType>{ServiceType::DYE});
}

struct DustbinCase {
    const char* name;
    double leaveAfter;  // seconds in the zone; < 0: stays
    int left;           // items still carried two seconds later
};

// Adds a parameter to the Stack fixture, so the cases share its player and helpers while the plain
// TEST_F tests stay without one.
class Dustbin : public Stack, public ::testing::WithParamInterface<DustbinCase> {};

TEST_P(Dustbin, ThrowsTheTopItemEverySixTenthsWhileThePlayerStays) {
    Fill({ServiceType::HAIRCUT, ServiceType::DYE, ServiceType::HAIRCUT});
    auto& bin = *run.Make("Zone_Dustbin", {-6, 0, 0}).GetComponent<DustbinZone>();
    run.RunFor(0.1);
    std::vector<Engine::Ref<StackItem>> carried = Items();
    const DustbinCase& c = GetParam();

    bin.BeginZoneInteraction();
    if (c.leaveAfter >= 0) {
        run.RunFor(c.leaveAfter);
        bin.EndZoneInteraction();
    }
    // The wait also runs after the player has left, to show that no later throw follows.
    run.RunFor(2.0);
    EXPECT_EQ(stack.Count(), c.left);
    EXPECT_EQ(run.Journal().Count("item_thrown"), 3 - c.left);
    // Throws go from the top down, so the survivors are the lowest indices: with two left, items 0
    // and 1 live and item 2 is gone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<bool>(carried[static_cast<size_t>(i)]), i < c.left) << "item " << i;
}

// Throws fall at 0, 0.6 and 1.2 s. Leaving at 0.3 s allows one and leaves two items, leaving at
// 0.9 s allows two and leaves one, and staying allows all three within the two seconds.
INSTANTIATE_TEST_SUITE_P(Stays, Dustbin,
                         ::testing::Values(DustbinCase{"Stays", -1, 0}, DustbinCase{"LeavesAfterTheFirst", 0.3, 2},
                                           DustbinCase{"LeavesAfterTheSecond", 0.9, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stack, ThrownItemsFlyIntoTheBinWithoutShrinkingAndTheBinBounces) {
    Fill({ServiceType::HAIRCUT, ServiceType::DYE, ServiceType::HAIRCUT});
    auto& bin = *run.Make("Zone_Dustbin", {-6, 0, 0}).GetComponent<DustbinZone>();
    run.RunFor(0.1);
    Engine::Transform& model = bin.m_ModelTransform->GetTransform();
    const Vector3 inside = bin.m_InsideLocation->GetTransform().Position();
    Engine::Ref<StackItem> top = Items()[2];
    std::vector<Engine::Ref<StackItem>> rest = {Items()[0], Items()[1]};

    bin.BeginZoneInteraction();
    EXPECT_EQ(stack.Count(), 2) << "the first throw is at once";
    EXPECT_EQ(top->GetTransform().Parent(), nullptr) << "detached from the stack";
    float lowestScale = 1, highestBin = 1;
    // At 60 frames a second, 29 frames reach about 0.48 s, just short of the landing at 0.5 s. The
    // six frames of the next loop reach about 0.58 s, past the landing but before the second throw
    // at 0.6 s.
    for (int frame = 0; frame < 29; ++frame) {
        run.Runtime().Step();
        if (top) lowestScale = std::min(lowestScale, top->GetTransform().LocalScale().x);
    }
    ASSERT_TRUE(top) << "still flying just before 0.5 s";
    EXPECT_EQ(lowestScale, 1.f) << "a thrown item keeps its size";
    EXPECT_NEAR(top->GetTransform().Position().x, inside.x, 0.1f);
    EXPECT_NEAR(top->GetTransform().Position().z, inside.z, 0.1f);
    for (int frame = 0; frame < 6; ++frame) {
        run.Runtime().Step();
        highestBin = std::max(highestBin, model.LocalScale().y);
    }
    EXPECT_FALSE(top) << "destroyed on arrival";
    EXPECT_GT(highestBin, 1.2f) << "the bin bounces toward its scale + 0.3";
    run.RunFor(0.3);
    EXPECT_NEAR(model.LocalScale().y, 1.f, 1e-4f) << "and settles back";
    // By now about 0.88 s have passed, so the second throw has started. Its flight of 0.5 s ends
    // near 1.1 s, which is why that item still exists.
    for (const auto& item : rest) EXPECT_TRUE(item) << "the rest wait for their turn";
}

TEST_F(Stack, AfterEmptyingTheStackTheBinNeedsTheZoneEnteredAgain) {
    Fill({ServiceType::HAIRCUT});
    auto& bin = *run.Make("Zone_Dustbin", {-6, 0, 0}).GetComponent<DustbinZone>();
    run.RunFor(0.1);
    bin.BeginZoneInteraction();
    run.RunFor(1.0);
    ASSERT_EQ(stack.Count(), 0);

    Fill({ServiceType::DYE});
    // The first run of throws ended when the stack ran empty, but its handle is kept until the
    // zone is left, so this call starts nothing.
    stack.ThrowInDustbin(*bin.m_ModelTransform, *bin.m_InsideLocation);  // no new entry: the handle is still held
    run.RunFor(1.0);
    EXPECT_EQ(stack.Count(), 1) << "still standing in the zone throws nothing new";

    bin.EndZoneInteraction();
    bin.BeginZoneInteraction();
    run.RunFor(1.0);
    EXPECT_EQ(stack.Count(), 0);
}

}  // namespace
