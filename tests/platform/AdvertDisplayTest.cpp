#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "platform/AdvertDisplay.h"
#include "tests/platform/PauseListener.h"

namespace {

using Platform::AdvertDisplay;
using Kind = AdvertDisplay::Kind;
using PlatformTest::PauseListener;

// What a viewer and the advert side hear, one line per event.
struct Listener {
    std::vector<std::string> heard;
    std::vector<Engine::Subscription> links;

    explicit Listener(AdvertDisplay& display) {
        links.push_back(display.Shown.Subscribe([this](const AdvertDisplay::Advert& a) {
            heard.push_back(std::string("shown ") + AdvertDisplay::ToString(a.kind) + (a.placement.empty() ? "" : " " + a.placement));
        }));
        links.push_back(display.Hidden.Subscribe([this](Kind k) { heard.push_back(std::string("hidden ") + AdvertDisplay::ToString(k)); }));
        links.push_back(display.ClosePressed.Subscribe([this](Kind k) { heard.push_back(std::string("close pressed ") + AdvertDisplay::ToString(k)); }));
        links.push_back(display.Clicked.Subscribe([this](Kind k) { heard.push_back(std::string("clicked ") + AdvertDisplay::ToString(k)); }));
    }
};

TEST(AdvertDisplay, ShowsOneFullScreenAdvertAndTheBannerClosableOnlyOnceItsControlShows) {
    Engine::Runtime runtime;
    auto& display = runtime.AddSystem<AdvertDisplay>(runtime);
    std::vector<bool> pauses;
    runtime.CreateGameObject("app").AddComponent<PauseListener>().heard = &pauses;
    runtime.Step();  // the listener joins the application's lists at the next frame
    Listener front(display);
    EXPECT_FALSE(display.PressClose());  // nothing shown: nothing to close
    display.Hide(Kind::Rewarded);        // nor to hide
    display.Show({.kind = Kind::Banner});
    EXPECT_TRUE(display.PressClick(Kind::Banner));
    display.Show({.kind = Kind::Interstitial, .placement = "I_After60sec", .closableAfter = 5});
    EXPECT_FALSE(display.PressClick(Kind::Rewarded));
    display.Hide(Kind::Rewarded);  // another kind's end leaves it
    runtime.RunFrames(60 * 4);
    EXPECT_GT(display.SecondsUntilClosable(), 0);
    EXPECT_FALSE(display.PressClose());  // the close control is not there yet
    runtime.RunFrames(61);
    EXPECT_TRUE(display.CloseShown());
    EXPECT_TRUE(display.PressClose());
    EXPECT_FALSE(display.FullScreenAdvert());
    display.Hide(Kind::Interstitial);  // the network's own close after the player's: no second
    display.Show({.kind = Kind::Rewarded, .placement = "RV_Upgrade_Chair"});
    display.Hide(Kind::Rewarded);
    EXPECT_TRUE(display.BannerShown());
    display.Hide(Kind::Banner);
    EXPECT_FALSE(display.BannerShown());
    EXPECT_EQ(front.heard, (std::vector<std::string>{
                               "shown banner", "clicked banner", "shown interstitial I_After60sec",
                               "close pressed interstitial", "hidden interstitial", "shown rewarded RV_Upgrade_Chair",
                               "hidden rewarded", "hidden banner"}));
    // Each full-screen advert pauses the application once and resumes it when it goes; the banner does not.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
