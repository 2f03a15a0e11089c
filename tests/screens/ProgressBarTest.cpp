/*
 * Runs progress bars and a level label inside a test world and checks what they show after a set
 * number of frames. The fixture loads both bars from shipped templates, and each bar test then
 * sets a target, steps the world and reads the result back. Animation advances only through those
 * steps, so the step counts are part of what is being checked. The label test loads its own small
 * scene for each case instead.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/LevelNumberGUI.h"
#include "screens/LevelProgressBar.h"
#include "screens/ProgressBarWidget.h"
#include "screens/TarvoProgressBar.h"
#include "ScreensTestWorld.h"
#include "tests/screens/LabelText.h"

namespace {

using namespace Tarvo::Tech;

class ProgressBarTest : public testing::Test {
protected:
    // The templates have to be written before the load, since the scene refers to them by name.
    // EXPECT is used because an ASSERT returns from its function, which gtest does not allow in a
    // constructor.
    ProgressBarTest() {
        world.UseShippedTemplates({"TarvoProgressBar", "LevelProgressBar"});
        EXPECT_TRUE(world.fx.Load(R"({"objects": [
            {"template": "TarvoProgressBar", "id": "fillBar", "name": "Fill Bar"},
            {"template": "LevelProgressBar", "id": "levelBar", "name": "Level Bar"}]})"))
            << world.fx.Error();
        world.fx.Step();
    }
    TarvoProgressBar& Bar() { return *world.fx.Get<TarvoProgressBar>("Fill Bar"); }
    LevelProgressBar& LevelBar() { return *world.fx.Get<LevelProgressBar>("Level Bar"); }
    // This is on a scale of 0 to 100, while the fill image below it runs from 0 to 1.
    float LevelBarShows() { return LevelBar().progressBar->Value(); }

    ScreensTesting::ScreensWorld world;
};

TEST_F(ProgressBarTest, SetProgressToFillsAtOnce) {
    Bar().SetProgressTo(0.3f);
    EXPECT_FLOAT_EQ(Bar().m_FillImage->FillAmount(), 0.3f);
    // A request above the range is clamped, so 4 ends as a full bar.
    Bar().SetProgressTo(4.f);
    EXPECT_FLOAT_EQ(Bar().Progress(), 1.f);
}

TEST_F(ProgressBarTest, ProgressToTweensOverASecondThenCallsBack) {
    Bar().SetProgressTo(0.2f);
    int calls = 0;
    Bar().ProgressTo(0.8f, [&] { ++calls; });
    world.fx.Step(30);
    EXPECT_GT(Bar().Progress(), 0.2f + 0.6f * 0.5f);  // eased out: past the linear midpoint
    EXPECT_LT(Bar().Progress(), 0.8f);
    EXPECT_EQ(calls, 0);
    // With the 30 frames before, this makes 61, one more than a second at 60 frames, so the tween
    // has surely ended.
    world.fx.Step(31);
    EXPECT_FLOAT_EQ(Bar().Progress(), 0.8f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Bar().IsAnimating());
}

TEST_F(ProgressBarTest, ANewRequestFinishesTheRunningAnimationAndItsCallback) {
    std::vector<std::string> order;
    Bar().ProgressTo(1.f, [&] {
        order.push_back("first done");
        Bar().SetProgressTo(0);  // a finished level resets its bar
    });
    world.fx.Step(10);
    // The running tween's callback fires inside this call, before the new tween starts. Its reset
    // to 0 therefore becomes the starting point of the climb to 0.5.
    Bar().ProgressTo(0.5f, [&] { order.push_back("second done"); });
    EXPECT_EQ(order, std::vector<std::string>{"first done"});
    EXPECT_FLOAT_EQ(Bar().Progress(), 0.f);
    world.fx.Step(61);
    EXPECT_FLOAT_EQ(Bar().Progress(), 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"first done", "second done"}));
}

TEST_F(ProgressBarTest, TheLevelBarWalksTenUnitsAFrameFromWhereItIs) {
    LevelBar().SetDenominator(50);
    LevelBar().SetNumerator(25);
    world.fx.Step(2);
    EXPECT_FLOAT_EQ(LevelBarShows(), 40.f);  // 20 of 50
    // The last stride is cut short: 20 plus 10 would pass the target, so the numerator stops at
    // 25, which is 50 percent.
    world.fx.Step();
    EXPECT_FLOAT_EQ(LevelBarShows(), 50.f);
    EXPECT_FLOAT_EQ(LevelBar().progressBar->m_FillImage->FillAmount(), 0.5f);

    LevelBar().SetNumerator(45);
    world.fx.Step();  // numerator 35
    LevelBar().IncrementNumeratorBy(5);  // from 35, not from 45
    world.fx.Step(5);
    EXPECT_FLOAT_EQ(LevelBar().numerator, 40.f);
    EXPECT_FLOAT_EQ(LevelBarShows(), 80.f);
}

TEST_F(ProgressBarTest, TheLevelBarShowsNothingWithoutAPositiveDenominator) {
    // Plain division would fail on 0 and give -600 percent for 30 over -5.
    for (float denominator : {0.f, -5.f}) {
        SCOPED_TRACE(denominator);
        LevelBar().SetDenominator(denominator);
        LevelBar().SetNumerator(30);
        world.fx.Step(5);
        EXPECT_FLOAT_EQ(LevelBar().Percent(), 0.f);
        EXPECT_FLOAT_EQ(LevelBarShows(), 0.f);
        EXPECT_FLOAT_EQ(LevelBar().progressBar->m_FillImage->FillAmount(), 0.f);
    }
}

TEST_F(ProgressBarTest, TheLevelLabelShowsTheSavedLevelForEveryMark) {
    struct Case {
        const char* text;
        const char* label;  // a localized label's fields, or none
        int level;
        const char* shown;
    };
    for (Case c : {Case{"LEVEL #", nullptr, 7, "LEVEL 7"}, Case{"#/#", nullptr, 12, "12/12"}, Case{"LEVEL", nullptr, 3, "LEVEL"},
                   Case{"LEVEL #", R"("m_Key": "hud_level", "m_Parameters": ["#"])", 7, "hud_level(7)"}}) {
        SCOPED_TRACE(c.text);
        world.SetLevel(c.level);
        // The fragment begins with a comma so that it can be spliced in after the Text component,
        // or be left empty.
        const std::string label = c.label ? std::string(R"(, {"type": "LocalizedLabel", )") + c.label + "}" : "";
        ASSERT_TRUE(world.fx.Load(std::string(R"({"objects": [{"name": "Label", "components": [
            {"type": "Text", "m_Text": ")") + c.text + R"("})" + label + R"(, {"type": "LevelNumberGUI"}]}]})"))
            << world.fx.Error();
        world.fx.Step();
        EXPECT_EQ(Fixtures::LabelText(*world.fx.Get<Engine::Text>("Label")), c.shown);
    }
}

}  // namespace
