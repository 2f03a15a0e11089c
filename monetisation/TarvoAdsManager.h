#pragma once
#include <functional>
#include <string>

#include "foundation/SingletonInstance.h"

namespace Tarvo::Tech {

// A self-contained ads manager with no advert source: it only records availability flags and
// the callbacks of the last request, so requests made through it never show anything.
class TarvoAdsManager : public SingletonInstance<TarvoAdsManager> {
public:
    using Callback = std::function<void()>;

    bool m_IsInterstitialAdAvailable = false;
    bool m_IsRewardedAdAvailable = false;

    bool IsInterstitialAdReady() const { return m_IsInterstitialAdAvailable; }
    bool IsRewardedAdReady() const { return m_IsRewardedAdAvailable; }

    void Init() {}
    void RequestInterstitial() {}
    void ShowInterstitialAdIfAvailable(Callback closeCallback);
    void ShowRewardedAdIfAvailable(Callback rewardCallback, Callback closeCallback, const std::string& placementName);

    void OnInterstitialAdReadyEvent() { m_IsInterstitialAdAvailable = true; }
    void OnInterstitialAdClosedEvent();
    void OnRewardedVideoAvailabilityChangedEvent(bool available) { m_IsRewardedAdAvailable = available; }
    void OnRewardedVideoAdClosedEvent();

private:
    Callback m_CloseCallback;
    Callback m_RewardCallback;
};

}  // namespace Tarvo::Tech
