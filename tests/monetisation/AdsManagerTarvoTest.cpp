#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "monetisation/TarvoAdsManager.h"

namespace {

using Tarvo::Tech::TarvoAdsManager;

class TarvoAdsManagerTest : public testing::Test {
protected:

    Engine::Runtime rt{Engine::RuntimeConfig{}};
    // Declared after rt, so the runtime already exists when Instance() is called.
    TarvoAdsManager& ads = *TarvoAdsManager::Instance();
    int rewards = 0;
    int closes = 0;
    TarvoAdsManager::Callback Reward() {
        return [this] { ++rewards; };
    }
    TarvoAdsManager::Callback Close() {
        return [this] { ++closes; };
    }
};

TEST_F(TarvoAdsManagerTest, ARewardedRequestShowsNothingAndCallsNeitherCallback) {
    for (const char* placement : {"Shop_Skin", "Shop_Money", "End_Level_Winnings"}) {
        ads.ShowRewardedAdIfAvailable(Reward(), Close(), placement);
        // 120 frames leave room for a callback that comes late instead of at once.
        rt.RunFrames(120);
    }
    ads.ShowInterstitialAdIfAvailable(Close());
    rt.RunFrames(120);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(ads.IsRewardedAdReady());
    EXPECT_FALSE(ads.IsInterstitialAdReady());
}

TEST_F(TarvoAdsManagerTest, EventsSetFlagsAndCallOnlyTheStoredCloseCallback) {
    ads.OnInterstitialAdClosedEvent();  // nothing stored yet
    ads.ShowRewardedAdIfAvailable(Reward(), Close(), "Shop_Skin");
    ads.OnRewardedVideoAdClosedEvent();
    ads.OnInterstitialAdClosedEvent();
    // Both close events run the same stored callback, so the first call does not clear it.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 0);

    ads.OnInterstitialAdReadyEvent();
    ads.OnRewardedVideoAvailabilityChangedEvent(true);
    EXPECT_TRUE(ads.IsInterstitialAdReady());
    EXPECT_TRUE(ads.IsRewardedAdReady());
    ads.OnRewardedVideoAvailabilityChangedEvent(false);
    EXPECT_FALSE(ads.IsRewardedAdReady());
}

TEST_F(TarvoAdsManagerTest, IsOnePersistentInstance) {
    EXPECT_EQ(TarvoAdsManager::Instance(), &ads);
    EXPECT_EQ(&ads.GetGameObject().GetScene(), &rt.Scenes().PersistentScene());
}

}  // namespace
