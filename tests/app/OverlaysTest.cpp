#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/desktop/Overlays.h"
#include "engine/core/Runtime.h"
#include "platform/AdvertDisplay.h"

namespace {

using Kind = Platform::AdvertDisplay::Kind;
using Salon::Desktop::Overlays;

// The overlay draws what the display shows at each moment, its countdown on the engine clock.
TEST(Overlays, TheAdvertLayerFollowsWhatThePlatformsDisplayShows) {
    Engine::Runtime runtime;
    auto& display = runtime.AddSystem<Platform::AdvertDisplay>(runtime);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<Kind> fullScreen;
        int secondsLeft;
        bool closeShown;
        std::string rewardText;
        bool banner;
    };
    auto run = [&](double seconds) { return [&runtime, seconds] { runtime.RunFrames(static_cast<int64_t>(seconds * 60)); }; };
    const Step steps[] = {
        {"banner", [&] { display.Show({.kind = Kind::Banner, .unitId = "banner-unit"}); }, std::nullopt, 0, false, "", true},
        {"interstitial",
         [&] { display.Show({.kind = Kind::Interstitial, .unitId = "int-unit", .placement = "I_After60sec", .closableAfter = 5}); },
         Kind::Interstitial, 5, false, "", true},
        {"two seconds in", run(2), Kind::Interstitial, 3, false, "", true},
        {"the wait is over", run(3), Kind::Interstitial, 0, true, "", true},
        {"closed", [&] { display.PressClose(); }, std::nullopt, 0, false, "", true},
        {"rewarded", [&] { display.Show({.kind = Kind::Rewarded, .placement = "RV_Upgrade_Chair", .closableAfter = 15}); },
         Kind::Rewarded, 15, false, "Reward in 15 s", true},
        {"near the end", run(14.5), Kind::Rewarded, 1, false, "Reward in 1 s", true},
        {"watched", run(0.5), Kind::Rewarded, 0, true, "Reward earned", true},
        {"the network ends it", [&] { display.Hide(Kind::Rewarded); }, std::nullopt, 0, false, "", true},
        {"banner hidden", [&] { display.Hide(Kind::Banner); }, std::nullopt, 0, false, "", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const Overlays::AdvertView view = Overlays::ViewOf(runtime);
        EXPECT_EQ(view.fullScreen, s.fullScreen);
        EXPECT_EQ(view.secondsLeft, s.secondsLeft);
        EXPECT_EQ(view.closeShown, s.closeShown);
        EXPECT_EQ(view.rewardText, s.rewardText);
        EXPECT_EQ(view.banner, s.banner);
    }
    display.Show({.kind = Kind::Interstitial, .unitId = "int-unit", .placement = "I_Test", .network = "SimNet"});
    const Overlays::AdvertView named = Overlays::ViewOf(runtime);
    EXPECT_EQ(named.name, "int-unit");  // no creative: the unit names the placeholder
    EXPECT_NE(named.detail.find("SimNet"), std::string::npos);
    EXPECT_NE(named.detail.find("I_Test"), std::string::npos);
}

}  // namespace
