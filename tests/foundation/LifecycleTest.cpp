/*
 * Loads small JSON scenes into a fixture runtime and checks which objects end up active, and how a
 * loading bar fills. Preferences, config files and the A/B treatment are set before the scene that
 * depends on them is loaded, so its components find them in place. Objects are then looked up by
 * name: after a frame where the component acts on its first one, straight after the load for the
 * cohort list.
 */
#include <gtest/gtest.h>

#include "FoundationFixture.h"
#include "engine/ui/Image.h"

using namespace Tarvo::Tech;

namespace {

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { fx.Start(); }
    // The name must exist in the loaded scene, since the lookup result is used directly. Inactive
    // objects are searched too, because half of the checks are about objects that are switched
    // off.
    bool Active(const char* name) { return fx.Runtime().FindIncludingInactive(name)->ActiveSelf(); }

    FoundationFixture fx;
};

}  // namespace

TEST_F(LifecycleTest, WorldListsSwitchOnlyTheCurrentWorldsObjects) {
    fx.Write("config/Worlds.json", R"({"UseWorldSystem": true})");
    fx.Prefs().SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 21);  // world 1
    ASSERT_TRUE(fx.Load("Game", R"({"objects": [
        {"name": "GameController", "components": [{"type": "GameController", "m_GameConstant": "config/Worlds"}]},
        {"id": "a", "name": "ShownInWorld1", "active": false}, {"id": "b", "name": "HiddenInWorld1"},
        {"id": "c", "name": "ShownInWorld0", "active": false}, {"id": "d", "name": "HiddenInWorld0"},
        {"name": "Switch", "components": [{"type": "WorldBasedLifecycle",
            "m_EnableList": [{"World": 1, "Object": {"ref": "a"}}, {"World": 0, "Object": {"ref": "c"}}],
            "m_DisableList": [{"World": 1, "Object": {"ref": "b"}}, {"World": 0, "Object": {"ref": "d"}}]}]}]})"))
        << fx.Error();
    EXPECT_FALSE(Active("ShownInWorld1"));  // nothing changes before the first frame
    fx.Runtime().Step();
    EXPECT_TRUE(Active("ShownInWorld1"));
    EXPECT_FALSE(Active("HiddenInWorld1"));
    // The entries for world 0 must have no effect in world 1, so c and d keep the state the scene
    // gave them.
    EXPECT_FALSE(Active("ShownInWorld0"));
    EXPECT_TRUE(Active("HiddenInWorld0"));
}

TEST_F(LifecycleTest, WorldListsAreIgnoredWithoutTheWorldSystem) {
    // No m_GameConstant is given, so the world system is not switched on and the entry for world 0
    // must leave the object hidden.
    ASSERT_TRUE(fx.Load("Game", R"({"objects": [
        {"name": "GameController", "components": [{"type": "GameController"}]},
        {"id": "a", "name": "Hidden", "active": false},
        {"name": "Switch", "components": [{"type": "WorldBasedLifecycle", "m_EnableList": [{"World": 0, "Object": {"ref": "a"}}]}]}]})"))
        << fx.Error();
    fx.Runtime().Step();
    EXPECT_FALSE(Active("Hidden"));
}

TEST_F(LifecycleTest, CohortListShowsTheCohortsObjectsAndHidesTheRest) {
    struct Case {
        const char* treatment;
        bool controlShown;
    };
    for (const Case& c : {Case{"C", true}, Case{"T1", false}}) {
        // Each case starts afresh and sets its treatment before loading, because the list has
        // already taken effect when the load returns: the checks below run without a frame step.
        fx.Start();
        ABTestManager::Instance()->SetTreatment(c.treatment);
        ASSERT_TRUE(fx.Load("Game", R"({"objects": [
            {"id": "c", "name": "ControlOnly"}, {"id": "t", "name": "T1Only"}, {"id": "u", "name": "Untouched", "active": false},
            {"name": "Switch", "components": [{"type": "ABTestBasedLifecycle",
                "m_Objects": [{"Cohort": "Control", "Object": {"ref": "c"}}, {"Cohort": 1, "Object": {"ref": "t"}}]}]},
            {"name": "Off", "components": [{"type": "ABTestBasedLifecycle", "m_WorkOnEnable": false,
                "m_Objects": [{"Cohort": "T1", "Object": {"ref": "u"}}]}]}]})"))
            << fx.Error();
        EXPECT_EQ(Active("ControlOnly"), c.controlShown) << c.treatment;
        EXPECT_EQ(Active("T1Only"), !c.controlShown) << c.treatment;
        // The component on "Off" lists this object for T1, but m_WorkOnEnable is false, so it
        // stays inactive even in the T1 case.
        EXPECT_FALSE(Active("Untouched"));
    }
}

TEST_F(LifecycleTest, LoadingScreenFixesTheCohortAndFillsItsBarToTheLimit) {
    fx.Prefs().SetString(Constants::KEY_HIT_PERFECT_AB_TEST_TREATMENT, "C");
    ASSERT_TRUE(fx.Load("Splash", R"({"objects": [
        {"id": "bar", "name": "Bar", "components": [{"type": "Image", "m_Type": 1, "m_FillAmount": 1}]},
        {"name": "Loading", "components": [{"type": "GameInitProduction", "m_LoadingBar": {"ref": "bar"}}]}]})"))
        << fx.Error();
    auto* bar = fx.Runtime().Find("Bar")->GetComponent<Engine::Image>();
    // One frame of 1/60 s adds 0.75 / 60 = 0.0125. The bar is authored full at 1, so this also
    // shows that filling starts from zero.
    fx.Runtime().Step();
    EXPECT_TRUE(ABTestManager::Instance()->IsCohortAssigned());
    EXPECT_EQ(ABTestManager::Instance()->CurrentCohort(), ABTestManager::Cohort::Control);
    EXPECT_NEAR(bar->FillAmount(), 0.75f / 60.f, 1e-5);

    fx.Runtime().RunFrames(30);  // half a second in all
    EXPECT_NEAR(bar->FillAmount(), 0.75f * 31 / 60.f, 1e-4);
    // Uncapped, 71 frames would give 71 * 0.0125 = 0.8875, so reading 0.8 proves the limit.
    fx.Runtime().RunFrames(40);  // 0.8 is reached after about 1.07 s and held
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f);
}
