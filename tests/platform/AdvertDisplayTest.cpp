#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdvertDisplay.h"

namespace {

using Platform::AdvertDisplay;
using Kind = AdvertDisplay::Kind;

// What a front-end hears, one line per event.
struct Listener {
    std::vector<std::string> heard;
    std::vector<Engine::Subscription> links;

    explicit Listener(AdvertDisplay& display) {
        links.push_back(display.Shown.Subscribe([this](Kind k, const std::string& placement) {
            heard.push_back(std::string("shown ") + AdvertDisplay::ToString(k) + (placement.empty() ? "" : " " + placement));
        }));
        links.push_back(display.Hidden.Subscribe([this](Kind k) { heard.push_back(std::string("hidden ") + AdvertDisplay::ToString(k)); }));
        links.push_back(display.ClosePressed.Subscribe([this](Kind k) { heard.push_back(std::string("close pressed ") + AdvertDisplay::ToString(k)); }));
    }
};

TEST(AdvertDisplay, ShowsOneFullScreenAdvertAndTheBannerAndHearsThePlayersClose) {
    AdvertDisplay display;
    Listener front(display);
    display.PressClose();                     // nothing shown: nothing to close
    display.Hide(Kind::Rewarded);             // nor to hide
    display.Show(Kind::Banner);
    display.Show(Kind::Interstitial, "I_After60sec");
    display.Hide(Kind::Rewarded);             // another kind's end leaves it
    EXPECT_EQ(display.FullScreenAdvert(), Kind::Interstitial);
    display.PressClose();
    EXPECT_EQ(display.FullScreenAdvert(), std::nullopt);
    display.Hide(Kind::Interstitial);         // the network's own close after the player's: no second
    display.Show(Kind::Rewarded, "RV_Upgrade_Chair");
    display.Hide(Kind::Rewarded);
    EXPECT_TRUE(display.BannerShown());
    display.Hide(Kind::Banner);
    EXPECT_FALSE(display.BannerShown());
    EXPECT_EQ(front.heard, (std::vector<std::string>{
                               "shown banner", "shown interstitial I_After60sec", "close pressed interstitial",
                               "hidden interstitial", "shown rewarded RV_Upgrade_Chair", "hidden rewarded",
                               "hidden banner"}));
}

}  // namespace
