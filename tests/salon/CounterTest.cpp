/*
 * Runs the salon till through a simulated runtime: customers walk up and queue, payments put bills
 * on the desk, and the player or a hired cashier keeps the queue moving. The fixture builds a
 * fresh world with one counter, and the tests then open and close the counter's zone by hand, step
 * the world and read the outcome from the counter, the currency manager and the event journal.
 * Durations are simulated seconds, so timing checks allow for one frame of rounding.
 */
#include <gtest/gtest.h>

#include "salon/BillFlight.h"
#include "tests/salon/CounterWorld.h"

namespace {

using namespace CounterTesting;

class Counter : public ::testing::Test {
protected:
    Counter() : world(dirs), counter(world.AddCounter()) { world.Runtime().Step(); }

    Engine::Vector3 Start() const { return counter.QueuePosition(0); }
    // Customers walk in one at a time from behind the queue, so they line up in order.
    std::vector<CustomerAI*> Queue(int count) {
        std::vector<CustomerAI*> customers;
        for (int i = 0; i < count; ++i) {
            // Starts two places behind the next free one: with an empty queue that is place 2,
            // with two people waiting it is place 4. The customer therefore walks forward about 5
            // units and does not cross those already in line.
            Engine::Vector3 from = counter.QueuePosition(static_cast<int>(counter.CustomersQueue().size()) + 2);
            from.x += (i % 2 ? 1.5f : -1.5f);
            CustomerAI& c = world.AddCustomerToCounter(from);
            // Waiting for IDLE before adding the next customer makes arrival order equal creation
            // order, so customers[i] stands at place i. EXPECT is used because ASSERT cannot
            // return from a function with a result.
            EXPECT_TRUE(world.RunUntil([&] { return c.CurrentState() == AIState::IDLE; }, 10)) << "customer " << i;
            customers.push_back(&c);
        }
        return customers;
    }
    // Compares on the floor plane; both heights are zeroed on local copies, so neither the
    // customer nor the caller's vector changes.
    static float FlatDistance(const CustomerAI& c, Engine::Vector3 to) {
        Engine::Vector3 at = c.GetTransform().Position();
        at.y = to.y = 0;
        return Engine::Vector3::Distance(at, to);
    }
    // Keeps journal order, so entry i of two event lists can be paired, as the payment and
    // collection times are below.
    std::vector<double> Times(const char* event) {
        std::vector<double> out;
        for (const auto& entry : world.Journal().Entries())
            if (entry["event"] == event) out.push_back(entry["t"].get<double>());
        return out;
    }

    // Declaration order matters: the world is built from dirs and the counter comes out of the
    // world. Destruction runs the other way, so the world is gone before its folders.
    CounterDirs dirs;
    CounterWorld world;
    SalonCounter& counter;
};

TEST_F(Counter, CustomersQueueAlongZAndMoveUpWhenTheFrontPays) {
    const std::vector<CustomerAI*> queue = Queue(3);
    ASSERT_EQ(counter.CustomersQueue().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_LT(FlatDistance(*queue[i], counter.QueuePosition(i)), 0.3f) << "place " << i;
    EXPECT_FLOAT_EQ(counter.QueuePosition(1).z - Start().z, 2.5f);
    EXPECT_LT(Engine::Vector3::Distance(counter.CustomerInteractionPoint->GetTransform().Position(),
                                        counter.QueuePosition(3)),
              1e-4f)
        << "the next free place is behind the third";

    // The last one stopped short of its place: moving up must not carry that error along.
    queue[2]->GetTransform().SetPosition(counter.QueuePosition(2) + Engine::Vector3{0, 0, 0.6f});
    // One step inside the zone is enough for exactly one payment, and leaving straight away keeps
    // the second customer from paying during the three seconds that follow.
    counter.BeginZoneInteraction();
    world.Runtime().Step();
    counter.EndZoneInteraction();
    EXPECT_EQ(queue[0]->CurrentState(), AIState::EXIT);
    EXPECT_EQ(counter.CustomersQueue().size(), 2u);
    EXPECT_LT(Engine::Vector3::Distance(counter.CustomerInteractionPoint->GetTransform().Position(),
                                        counter.QueuePosition(2)),
              1e-4f)
        << "the next free place moved back";

    world.RunFor(3);
    EXPECT_LT(FlatDistance(*queue[1], counter.QueuePosition(0)), 0.3f) << "the second is now at the front";
    EXPECT_LT(FlatDistance(*queue[2], counter.QueuePosition(1)), 0.3f);
    EXPECT_EQ(world.Count("customer_paid"), 1) << "nobody works the till once the player has left";
}

TEST_F(Counter, PlayerAtTheTillTakesOnePaymentASecondAndCollectsEachAfterItsBillLands) {
    Queue(2);
    counter.BeginZoneInteraction();
    world.RunFor(3);
    const std::vector<double> paid = Times("customer_paid");
    const std::vector<double> collected = Times("money_collected");
    ASSERT_EQ(paid.size(), 2u);
    ASSERT_EQ(collected.size(), 2u);
    constexpr double kFrame = 1.0 / 60;
    // Payments happen on frame boundaries, so the gap can miss the interval by up to one frame;
    // the extra 1e-3 absorbs floating-point error.
    EXPECT_NEAR(paid[1] - paid[0], SalonCounter::kPaymentInterval, kFrame + 1e-3);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(collected[i] - paid[i], BillFlight::kSeconds + SalonCounter::kCollectDelayAfterLanding, kFrame + 1e-3)
            << "payment " << i;
    EXPECT_EQ(world.Money().GetCurrencyCount(Currency::COINS), 40) << "two level-1 haircuts";
    EXPECT_EQ(counter.CounterMoneyNumber(), 0);
    EXPECT_FALSE(counter.HasMoneyAvailable);
    // A full pool shows that both bills were given back after collection, not just hidden from the
    // count.
    EXPECT_EQ(ObjectPool::CountFree(counter.MoneyObjectPool()), ObjectPool::kBillPoolSize);
    for (const auto& entry : world.Journal().Entries()) {
        if (entry["event"] != "customer_paid") continue;
        EXPECT_EQ(entry["amount"], 20);
    }
}

TEST_F(Counter, MoneyWaitsOnTheCounterUntilThePlayerComes) {
    CurrencyMover& mover = world.AddCoinDisplay();
    Queue(10);
    counter.ActivatePermanentCashierForFirstTime();
    ASSERT_TRUE(world.RunUntil([&] { return world.Count("customer_paid") == 10; }, 15));
    // The tenth payment is journalled while its bill is still in the air; one more second lets it
    // land before positions are compared. Ten haircuts at 20 make the 200 on the desk.
    world.RunFor(1);
    EXPECT_EQ(counter.CounterMoneyNumber(), 10);
    EXPECT_EQ(counter.MoneyPlacedOnCounter().size(), 10u);
    EXPECT_EQ(counter.MoneyOnCounterValue(), 200);
    EXPECT_EQ(world.Money().GetCurrencyCount(Currency::COINS), 0) << "a cashier does not collect";
    for (int i = 0; i < 10; ++i)
        EXPECT_LT(Engine::Vector3::Distance(counter.MoneyPlacedOnCounter()[i]->GetTransform().Position(),
                                            counter.m_CounterMoneyPlaceholders[i]->GetTransform().Position()),
                  1e-3f)
            << "bill " << i << " rests on its place";

    // No step follows before the checks, so the whole pile must be credited inside this call, with
    // one journal entry for ten bills.
    counter.BeginZoneInteraction();
    EXPECT_EQ(world.Money().GetCurrencyCount(Currency::COINS), 200) << "collected in one go";
    EXPECT_EQ(world.Count("money_collected"), 1);
    EXPECT_EQ(counter.CounterMoneyNumber(), 0);
    world.RunFor(0.3);
    const auto& coins = mover.m_Configs[0].PoolList;
    EXPECT_EQ(ObjectPool::kCoinPoolSize - ObjectPool::CountFree(coins), SalonCounter::kMaxFlyingCoins);
    EXPECT_EQ(ObjectPool::CountFree(counter.MoneyObjectPool()), ObjectPool::kBillPoolSize);
}

TEST_F(Counter, APausedGameTakesNoPayments) {
    Queue(2);
    counter.BeginZoneInteraction();
    world.Runtime().Step();
    ASSERT_EQ(world.Count("customer_paid"), 1);
    world.Runtime().GetClock().SetTimeScale(0);
    // Counts frames instead of calling RunFor, whose loop ends when the clock's time has advanced
    // and so does not suit a stopped clock.
    world.Runtime().RunFrames(180);
    EXPECT_EQ(world.Count("customer_paid"), 1) << "the till runs on game time";
    EXPECT_EQ(world.Count("money_collected"), 0);
    world.Runtime().GetClock().SetTimeScale(1);
    world.RunFor(1.1);
    EXPECT_EQ(world.Count("customer_paid"), 2);
}

TEST_F(Counter, PaymentsPastTheSixtiethCountButShowNoBill) {
    // Money and bills are tracked apart: 65 payments of 5 give 65 * 5 = 325, while the bill count
    // stops at the pool size. Paying out by visible bills would lose the last five payments.
    for (int i = 0; i < 65; ++i) counter.AddMoneyOnCounter(5, {0, 0, 3});
    EXPECT_EQ(counter.CounterMoneyNumber(), ObjectPool::kBillPoolSize);
    EXPECT_EQ(ObjectPool::CountFree(counter.MoneyObjectPool()), 0);
    EXPECT_EQ(counter.MoneyOnCounterValue(), 325);
    EXPECT_TRUE(counter.m_MoneyObject->ActiveSelf());
    counter.BeginZoneInteraction();
    EXPECT_EQ(world.Money().GetCurrencyCount(Currency::COINS), 325);
    EXPECT_FALSE(counter.m_MoneyObject->ActiveSelf());
}

TEST_F(Counter, LeavingTheZoneStopsTheQueueUnlessACashierIsHired) {
    struct Case {
        const char* what;
        bool hired;
        int paidAfterLeaving;
    };
    // Three customers queue in both cases and one pays on entry. Of the two left, none pays
    // without a cashier, and both pay within three seconds with one.
    for (const Case& c : {Case{"player alone", false, 0}, Case{"cashier hired", true, 2}}) {
        SCOPED_TRACE(c.what);
        CounterDirs caseDirs;
        // Building this world resets the shared singletons, so the fixture's own world and counter
        // are not used in this test. A new world per case also keeps the hire from carrying over.
        CounterWorld caseWorld(caseDirs);
        SalonCounter& till = caseWorld.AddCounter();
        caseWorld.Runtime().Step();
        for (int i = 0; i < 3; ++i) {
            CustomerAI& customer = caseWorld.AddCustomerToCounter(till.QueuePosition(i + 2));
            ASSERT_TRUE(caseWorld.RunUntil([&] { return customer.CurrentState() == AIState::IDLE; }, 10));
        }
        if (c.hired) caseWorld.SetLevel(Upgradable::CASHIER, 2);
        till.BeginZoneInteraction();
        caseWorld.Runtime().Step();
        till.EndZoneInteraction();
        const int afterEntering = caseWorld.Count("customer_paid");
        EXPECT_EQ(afterEntering, 1);
        caseWorld.RunFor(3);
        EXPECT_EQ(caseWorld.Count("customer_paid") - afterEntering, c.paidAfterLeaving);
        EXPECT_EQ(till.CustomersQueue().size(), c.hired ? 0u : 2u);
    }
}

}  // namespace
