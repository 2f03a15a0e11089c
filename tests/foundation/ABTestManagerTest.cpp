/*
 * Checks how a stored or newly set treatment text becomes a cohort, and what of it survives a
 * restart. There are two sources: the preference, which keeps the first treatment, and the value
 * given to SetTreatment, which decides the current run. Until Initialize reads the preference, the
 * cohort is Control. Each table case has its own FoundationFixture and so starts with an empty
 * data directory.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/ABTestManager.h"
#include "foundation/Constants.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using Tarvo::Tech::ABTestManager;
using Tarvo::Tech::Constants;
using Cohort = Tarvo::Tech::ABTestManager::Cohort;

class ABTestManagerTest : public testing::Test {
protected:
    // A run whose preferences hold that treatment (none: the key is absent).
    static ABTestManager& StartWith(FoundationFixture& fx, std::optional<std::string> stored) {
        fx.Start();
        // Written after Start but before the caller runs Initialize, which is what reads it.
        if (stored) fx.Prefs().SetString(Constants::KEY_HIT_PERFECT_AB_TEST_TREATMENT, *stored);
        return *ABTestManager::Instance();
    }
};

TEST_F(ABTestManagerTest, InitializeTakesTheCohortFromTheStoredTreatment) {
    struct Case {
        std::optional<std::string> stored;
        Cohort cohort;
        bool assigned;
    };
    // Only the exact text "C" gives Control; other text, even "c", gives T1. Absent and empty also
    // give T1 but do not count as assigned.
    const Case cases[] = {
        {std::nullopt, Cohort::T1, false}, {"", Cohort::T1, false}, {"C", Cohort::Control, true},
        {"T1", Cohort::T1, true},          {"X", Cohort::T1, true}, {"c", Cohort::T1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>"));
        FoundationFixture fx;
        ABTestManager& ab = StartWith(fx, c.stored);
        EXPECT_EQ(ab.CurrentCohort(), Cohort::Control);  // until Initialize
        ab.Initialize();
        EXPECT_EQ(ab.CurrentCohort(), c.cohort);
        EXPECT_EQ(ab.IsCohortAssigned(), c.assigned);
        // Stays empty even when a treatment is stored: it returns only what SetTreatment was
        // given.
        EXPECT_EQ(ab.Treatment(), "");
    }
}

TEST_F(ABTestManagerTest, SettingATreatmentStoresOnlyTheFirstButTheRunFollowsTheLast) {
    struct Case {
        std::optional<std::string> stored;
        std::string set;
        std::string storedAfter;
        Cohort cohort;
        bool assigned;
    };
    // In the first case the preference stays "T1" while the run switches to Control. In the last,
    // setting "" moves the run to T1, yet it still counts as assigned because "C" remains stored.
    const Case cases[] = {
        {"T1", "C", "T1", Cohort::Control, true},     {std::nullopt, "C", "C", Cohort::Control, true},
        {std::nullopt, "T1", "T1", Cohort::T1, true}, {std::nullopt, "", "", Cohort::T1, false},
        {std::nullopt, "Z", "Z", Cohort::T1, true},   {"C", "", "C", Cohort::T1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>") + " <- " + c.set);
        FoundationFixture fx;
        ABTestManager& ab = StartWith(fx, c.stored);
        ab.Initialize();
        ab.SetTreatment(c.set);
        // An absent key and a stored empty text look the same here, as the default is empty too.
        EXPECT_EQ(fx.Prefs().GetString(Constants::KEY_HIT_PERFECT_AB_TEST_TREATMENT, ""), c.storedAfter);
        EXPECT_EQ(ab.CurrentCohort(), c.cohort);
        EXPECT_EQ(ab.IsCohortAssigned(), c.assigned);
        EXPECT_EQ(ab.Treatment(), c.set);
    }
}

TEST_F(ABTestManagerTest, TheFirstTreatmentIsWrittenAtOnceAndHoldsInTheNextRun) {
    FoundationFixture fx;
    StartWith(fx, std::nullopt).SetTreatment("C");
    // Only what was handed to the writer reaches the file: the set itself must have saved.
    auto* storage = fx.Runtime().GetSystem<Engine::StorageService>();
    ASSERT_TRUE(storage->Writer().Flush());
    {
        Engine::StorageWriter writer;
        // A separate instance with its own writer reads the file itself, not the values the
        // running one holds in memory.
        Engine::Preferences onDisk(fx.Prefs().Path(), writer);
        EXPECT_EQ(onDisk.GetString(Constants::KEY_HIT_PERFECT_AB_TEST_TREATMENT), "C");
    }
    fx.Stop();
    // Passing no treatment leaves the preferences as loaded, so the cohort can only come from the
    // previous run.
    ABTestManager& ab = StartWith(fx, std::nullopt);
    ab.Initialize();
    EXPECT_EQ(ab.CurrentCohort(), Cohort::Control);
    EXPECT_TRUE(ab.IsCohortAssigned());
}

TEST_F(ABTestManagerTest, IsOnePersistentInstance) {
    FoundationFixture fx;
    fx.Start();
    ABTestManager* ab = ABTestManager::Instance();
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ABTestManager::Instance(), ab);
    // Living in the persistent scene is what carries it across scene changes.
    EXPECT_EQ(&ab->GetGameObject().GetScene(), &fx.Runtime().Scenes().PersistentScene());
}

}  // namespace
