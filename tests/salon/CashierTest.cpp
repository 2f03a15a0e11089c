/*
 * Checks how a permanent cashier is hired, walks to the till, and is restored in a later session.
 * The tests step a new counter once so that it starts, then raise the cashier upgrade or call the
 * counter directly. They read the result from the cashier's state and position, from the journal
 * and from the count of effect objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/salon/CounterWorld.h"

namespace {

using namespace CounterTesting;

class Cashier : public ::testing::Test {
protected:
    // A member of the fixture, so it outlives the worlds a test builds on it and carries their
    // saves from one to the next. Each test gets a new fixture and so begins without saves.
    CounterDirs dirs;
};

TEST_F(Cashier, BuyingTheUpgradeHiresACashierWhoWalksToTheTillAndParks) {
    CounterWorld world(dirs);
    SalonCounter& counter = world.AddCounter();
    world.Runtime().Step();
    world.SetLevel(Upgradable::CASHIER, 2);

    ASSERT_NE(counter.PermanentCashier(), nullptr);
    CashierController& cashier = *counter.PermanentCashier();
    EXPECT_TRUE(counter.HasPermanentCashier());
    EXPECT_EQ(cashier.CurrentState(), CashierController::CashierState::MOVE_TO_COUNTER);
    EXPECT_EQ(world.CountObjects("UpgradeFx"), 1) << "the hire shows the upgrade effect";
    EXPECT_EQ(world.Count("cashier_hired"), 1);
    EXPECT_TRUE(world.DB().GetPayload<bool>(SalonCounter::STRING_CASHIER_KEY, false));

    ASSERT_TRUE(world.RunUntil([&] { return cashier.CurrentState() == CashierController::CashierState::IDLE; }, 10));
    const Engine::Vector3 place = counter.m_PermanentCashierPlace->GetTransform().Position();
    EXPECT_LT(Engine::Vector3::Distance(cashier.GetTransform().Position(), place), 0.5f);
    EXPECT_FALSE(cashier.m_AIAgent->Enabled()) << "a parked cashier leaves the crowd";
}

TEST_F(Cashier, HiringAgainNeverAddsASecondCashier) {
    using Hire = std::function<void(CounterWorld&, SalonCounter&)>;
    const Hire byUpgrade = [](CounterWorld& w, SalonCounter&) {
        w.Upgrades().IncrementUpgradableLevel(Upgradable::CASHIER);
    };
    const Hire byCall = [](CounterWorld&, SalonCounter& c) { c.ActivatePermanentCashierForFirstTime(); };
    struct Case {
        const char* what;
        Hire first, second;
    };
    // The pairs mix both ways to hire. Whichever comes second must find the cashier in place and
    // add no object, journal entry or effect.
    const Case cases[] = {{"upgrade bought twice", byUpgrade, byUpgrade},
                          {"upgrade, then the direct call", byUpgrade, byCall},
                          {"the direct call twice", byCall, byCall}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New directories for each case: a hire saved by one case would otherwise be restored in
        // the next, and no hire would be journaled there.
        CounterDirs caseDirs;
        CounterWorld world(caseDirs);
        SalonCounter& counter = world.AddCounter();
        world.Runtime().Step();
        c.first(world, counter);
        world.RunFor(0.5);
        c.second(world, counter);
        world.RunFor(0.5);
        EXPECT_EQ(world.All<CashierController>().size(), 1u);
        EXPECT_EQ(world.Count("cashier_hired"), 1);
        EXPECT_EQ(world.CountObjects("UpgradeFx"), 1);
    }
}

TEST_F(Cashier, AHiredCashierStandsAtTheTillFromTheStartAfterARestart) {
    {
        // This world ends with the block, before the second one opens the same directories. Only
        // what was saved passes between them.
        CounterWorld world(dirs);
        world.AddCounter();
        world.Runtime().Step();
        world.SetLevel(Upgradable::CASHIER, 2);
    }
    CounterWorld world(dirs);
    SalonCounter& counter = world.AddCounter();
    world.Runtime().Step();
    ASSERT_TRUE(counter.HasPermanentCashier());
    ASSERT_NE(counter.PermanentCashier(), nullptr);
    CashierController& cashier = *counter.PermanentCashier();
    // Idle after a single step means it was placed and did not walk. The position check is
    // therefore far tighter than the 0.5 allowed after a walk.
    EXPECT_EQ(cashier.CurrentState(), CashierController::CashierState::IDLE);
    EXPECT_LT(Engine::Vector3::Distance(cashier.GetTransform().Position(),
                                        counter.m_PermanentCashierPlace->GetTransform().Position()),
              1e-3f);
    EXPECT_FALSE(cashier.m_AIAgent->Enabled());
    EXPECT_EQ(world.CountObjects("UpgradeFx"), 0) << "a restored cashier comes without the effect";
    EXPECT_EQ(world.Count("cashier_hired"), 0);

    // It works the till on its own.
    CustomerAI& customer = world.AddCustomerToCounter(counter.QueuePosition(2));
    ASSERT_TRUE(world.RunUntil([&] { return world.Count("customer_paid") == 1; }, 10));
    EXPECT_EQ(customer.CurrentState(), AIState::EXIT);
}

}  // namespace
