/*
 * Pins down what the next upgrade level costs, first on the bare cost functions and then through
 * an UpgradeManager that an UpgradeRun builds. The price depends on the level held now, so the
 * manager tests move an upgradable up by purchases or increments and read the price at each stop.
 * A price of -1 means nothing is for sale, either because the maximum is reached or because the
 * upgradable has no entry. Saved levels are read from the test's directory, so a test that needs a
 * restored level seeds the store before it builds the run.
 */
#include <gtest/gtest.h>

#include "UpgradeTestWorld.h"
#include "idle_arcade/CostFunctions.h"

using namespace UpgradeTesting;

TEST(UpgradeCostFunctions, LinearFirstPurchaseCostsTheStartingCost) {
    // The linear curve adds one step for each level after the first: level 1 costs 50 + 0 * 10 =
    // 50, level 3 costs 50 + 2 * 10 = 70.
    EXPECT_FLOAT_EQ(CostFunctions::LinearCost(50, 1, 10), 50.f);
    EXPECT_FLOAT_EQ(CostFunctions::LinearCost(50, 2, 10), 60.f);
    EXPECT_FLOAT_EQ(CostFunctions::LinearCost(50, 3, 10), 70.f);
}

TEST(UpgradeCostFunctions, ExponentialUsesTheCurrentLevelAsExponent) {
    // The exponent is the level itself, not the level minus one as in the linear curve, so the
    // first purchase already costs 100 * 2^1 = 200 and not 100.
    EXPECT_FLOAT_EQ(CostFunctions::ExponentialCost(100, 1, 2.f), 200.f);
    EXPECT_FLOAT_EQ(CostFunctions::ExponentialCost(100, 2, 2.f), 400.f);
    EXPECT_FLOAT_EQ(CostFunctions::ExponentialCost(100, 3, 2.f), 800.f);
    // A rate of 1 makes the curve flat: 70 * 1^9 is still 70.
    for (int level : {1, 5, 9}) EXPECT_FLOAT_EQ(CostFunctions::ExponentialCost(70, level, 1.f), 70.f) << level;
}

TEST(UpgradeCostFunctions, LinearDoesNotWrapForLevelsFarPastTheMaximum) {
    // Step times level is about 4e18, far more than a 32-bit int holds, so the product has to be
    // formed in a wider type to stay positive.
    EXPECT_GT(CostFunctions::LinearCost(2'000'000'000, 2'000'000'000, 2'000'000'000), 0.f);
}

class UpgradeCostTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so levels saved by one test stay out
    // of the next.
    TempDir m_Dir;
};

// The shipped asset's curves: the first purchases, the last one, the maximum and beyond it.
TEST_F(UpgradeCostTest, ShippedCurvesPriceEachUpgradable) {
    struct Row {
        Upgradable upgradable;
        int maxLevel;
        // Pairs the level held now with the price of the purchase that leads to the next one; -1
        // marks a level from which nothing can be bought.
        std::vector<std::pair<int, float>> priceAtLevel;  // ascending levels
    };
    // The rows can be checked by hand. STYLIST_1 grows by half each time, so level 9 costs 150 *
    // 1.5^8 = 3844.3359; HAIRCUT_FEMALE adds 40 each time, so level 9 costs 60 + 8 * 40 = 380.
    const Row rows[] = {
        {Upgradable::CASHIER, 2, {{1, 400.f}, {2, -1.f}, {3, -1.f}}},
        {Upgradable::STYLIST_1, 10, {{1, 150.f}, {2, 225.f}, {3, 337.5f}, {9, 3844.3359f}, {10, -1.f}, {11, -1.f}}},
        {Upgradable::STYLIST_2, 10, {{1, 300.f}, {2, 450.f}, {3, 675.f}, {9, 7688.6719f}, {10, -1.f}, {11, -1.f}}},
        {Upgradable::HAIRCUT_FEMALE, 10, {{1, 60.f}, {2, 100.f}, {3, 140.f}, {9, 380.f}, {10, -1.f}, {11, -1.f}}},
        {Upgradable::HAIRCUT_MALE, 10, {{1, 50.f}, {2, 85.f}, {3, 120.f}, {9, 330.f}, {10, -1.f}, {11, -1.f}}},
        {Upgradable::PLAYER, 10, {{1, 56.f}, {2, 78.4f}, {3, 109.76f}, {9, 826.44187f}, {10, -1.f}, {11, -1.f}}},
        {Upgradable::HAIR_DYE, 10, {{1, 80.f}, {2, 130.f}, {3, 180.f}, {9, 480.f}, {10, -1.f}, {11, -1.f}}},
        {Upgradable::STACK_SIZE, 10, {{1, 80.f}, {2, 128.f}, {3, 204.8f}, {9, 3435.9738f}, {10, -1.f}, {11, -1.f}}},
    };
    UpgradeRun run(m_Dir.Path());  // reads content/config/UpgradeData.json itself
    UpgradeManager& m = run.Manager();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kUpgradableNames.ToName(row.upgradable)));
        ASSERT_TRUE(m.HasConfigFor(row.upgradable));
        EXPECT_EQ(m.ConfigForUpgradable(row.upgradable).MaxUpgradeLevel, row.maxLevel);
        for (auto [level, price] : row.priceAtLevel) {
            // Buys only the difference to the wanted level: none for level 1, six to get from 3 to
            // 9. The one manager serves the whole table, which is why the levels in a row must
            // ascend.
            run.BuyLevels(row.upgradable, level - m.GetCurrentLevelForUpgradable(row.upgradable));
            ASSERT_EQ(m.GetCurrentLevelForUpgradable(row.upgradable), level);
            EXPECT_FLOAT_EQ(m.GetCostOfUpgradeFor(row.upgradable), price) << "level " << level;
        }
    }
}

// Prices grow with every level: no upgradable gets cheaper as it rises.
TEST_F(UpgradeCostTest, ShippedCurvesNeverFallBeforeTheMaximum) {
    UpgradeRun run(m_Dir.Path());
    for (Upgradable u : kAllUpgradables) {
        const int max = run.Manager().ConfigForUpgradable(u).MaxUpgradeLevel;
        // Starting from zero lets the first price pass the comparison whenever it is positive.
        float previous = 0.f;
        // Stops one short of the maximum, because the price there is -1 and would fail both
        // checks. A maximum of 10 gives nine prices, for levels 1 to 9.
        for (int level = 1; level < max; ++level) {
            const float price = run.Manager().GetCostOfUpgradeFor(u);
            EXPECT_GT(price, 0.f) << kUpgradableNames.ToName(u) << " level " << level;
            EXPECT_GE(price, previous) << kUpgradableNames.ToName(u) << " level " << level;
            previous = price;
            run.Manager().IncrementUpgradableLevel(u);
        }
    }
}

// At or above the maximum nothing is for sale, whichever curve applies and however the level got there.
TEST_F(UpgradeCostTest, NoPriceAtOrAboveTheMaximum) {
    UpgradeData data;
    // The last argument is the maximum level, so the three entries end at 3, 3 and 1.
    data.UpgradeConfigs = {Entry(Upgradable::STYLIST_1, GrowthFunction::Linear, 50, 1.f, 10, 3),
                           Entry(Upgradable::STYLIST_2, GrowthFunction::Exponential, 100, 2.f, 10, 3),
                           Entry(Upgradable::HAIR_DYE, GrowthFunction::Linear, 80, 1.f, 50, 1)};
    // Puts STYLIST_2 at level 7 in the save, four above its maximum of 3, before the manager
    // exists to read it.
    SeedStore(m_Dir.Path(), {{"STYLIST_2", {{"CurrentLevel", 7}}}});
    UpgradeRun run(m_Dir.Path(), data);
    UpgradeManager& m = run.Manager();

    EXPECT_FLOAT_EQ(m.GetCostOfUpgradeFor(Upgradable::STYLIST_1), 50.f);
    // Two purchases from level 1 reach level 3, exactly the maximum.
    run.BuyLevels(Upgradable::STYLIST_1, 2);
    EXPECT_EQ(m.GetCostOfUpgradeFor(Upgradable::STYLIST_1), -1.f) << "level equals the maximum";
    m.IncrementUpgradableLevel(Upgradable::STYLIST_1);  // the model itself does not refuse
    EXPECT_EQ(m.GetCurrentLevelForUpgradable(Upgradable::STYLIST_1), 4);
    EXPECT_EQ(m.GetCostOfUpgradeFor(Upgradable::STYLIST_1), -1.f) << "level above the maximum";

    EXPECT_EQ(m.GetCurrentLevelForUpgradable(Upgradable::STYLIST_2), 7) << "restored above its maximum";
    EXPECT_EQ(m.GetCostOfUpgradeFor(Upgradable::STYLIST_2), -1.f);
    EXPECT_EQ(m.GetCostOfUpgradeFor(Upgradable::HAIR_DYE), -1.f) << "a maximum of 1 is complete from the start";
}

TEST_F(UpgradeCostTest, AnUpgradableWithoutAnEntryIsNotForSale) {
    UpgradeData data;
    data.Source = "test data";
    // Only PLAYER gets an entry, so every question about CASHIER below takes the missing-entry
    // path.
    data.UpgradeConfigs = {Entry(Upgradable::PLAYER, GrowthFunction::Linear, 5, 1.f, 1, 10)};
    UpgradeRun run(m_Dir.Path(), data);
    LogCapture log;
    EXPECT_EQ(run.Manager().GetCostOfUpgradeFor(Upgradable::CASHIER), -1.f);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"CASHIER"})) << log.All();
    EXPECT_FALSE(run.Manager().HasConfigFor(Upgradable::CASHIER));
    // The exception is caught by hand because its text matters too: it must name both the
    // upgradable and the Source set above. ADD_FAILURE covers the case where nothing is thrown.
    try {
        (void)run.Manager().ConfigForUpgradable(Upgradable::CASHIER);
        ADD_FAILURE() << "a lookup of a missing entry must fail";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("CASHIER"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("test data"), std::string::npos) << e.what();
    }
}
