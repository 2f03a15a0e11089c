/*
 * Checks how long SplashFade holds the splash scene before the next scene in the build list loads.
 * Each case loads a splash with its own configured time and looks at the active scene shortly
 * before and after the expected moment.
 */
#include <gtest/gtest.h>

#include "ScreensTestWorld.h"

namespace {

class SplashFadeTest : public testing::Test {
protected:
    SplashFadeTest() {
        world.fx.WriteScene("Salon", R"({"objects": [{"name": "Salon Marker"}]})");
        world.SetBuildList({"Splash", "Salon"});
    }
    ScreensTesting::ScreensWorld world;
};

TEST_F(SplashFadeTest, AConfiguredTimeIsUsedAndANegativeOneTakesTheDefault) {
    struct Case {
        float configured;
        double stillSplashAt, salonBy;
    };
    // A time of 0.2 is used as given, so the change falls between 0.15 and 0.3. The negative one
    // becomes 0.5 and falls between 0.45 and 0.6.
    for (Case c : {Case{0.2f, 0.15, 0.3}, Case{-1.f, 0.45, 0.6}}) {
        SCOPED_TRACE(c.configured);
        ScreensTesting::LogCapture log;
        // A new world per case starts its clock at zero, so the times can be absolute.
        ScreensTesting::ScreensWorld fresh;
        fresh.fx.WriteScene("Salon", R"({"objects": []})");
        fresh.SetBuildList({"Splash", "Salon"});
        ASSERT_TRUE(fresh.fx.Load(
            R"({"objects": [{"name": "Splash", "components": [{"type": "SplashFade", "SPLASH_SCREEN_LOAD_TIME": )" +
                std::to_string(c.configured) + "}]}]}",
            "Splash"))
            << fresh.fx.Error();
        fresh.StepUntil(c.stillSplashAt);
        EXPECT_EQ(fresh.ActiveScene(), "Splash");
        fresh.StepUntil(c.salonBy);
        EXPECT_EQ(fresh.ActiveScene(), "Salon");
        // The warning must appear for the negative time and be absent for the valid one.
        EXPECT_EQ(log.Has(Engine::LogLevel::Warning, {"SPLASH_SCREEN_LOAD_TIME", "0.5 s is used"}), c.configured < 0);
    }
}

}  // namespace
