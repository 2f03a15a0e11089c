#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/ITarvoManager.h"

namespace Tarvo::Tech {

// The ads facade game code talks to: starts the publisher SDK, keeps interstitials at least
// the minimum interval apart on the UTC clock, and turns the SDK's class-level advert events
// into the callbacks of the request in progress.
class AdsManager : public Engine::Component, public ITarvoManager {
public:
    using Callback = std::function<void()>;

    static constexpr const char* INTERSTITIAL_PLACEMENT_AFTER_60 = "I_After60sec";

    // Seconds between a timer reset and the next interstitial; scene configuration may change it.
    int32_t m_InterstitialMinimumInterval = 60;

    int32_t InterstitialMinimumInterval() const { return m_InterstitialMinimumInterval; }
    void SetInterstitialMinimumInterval(int32_t seconds) { m_InterstitialMinimumInterval = seconds; }

    void Init() override;
    void OnDestroy() override;

    bool CanShowInterstitial();
    void ShowInterstitialAdIfAvailable(Callback closeCallback);
    // Waits the given game (scaled) seconds, then makes the interstitial request.
    void ShowInterstitialWithDelay(float seconds, Callback closeCallback);
    void ShowRewardedAdIfAvailable(Callback rewardCallback, Callback closeCallback, const std::string& placementName);
    bool IsRewardedAdReady(const std::string& placementId);
    void DestroyBanner();

    int _GetInterstitialTimer() const { return m_InterstitialMinimumInterval; }
    // Whole seconds since 1970-01-01 00:00:00 UTC, fraction cut off.
    static int64_t _GetTotalSeconds(Engine::Clock::UtcTime t);
    void _ResetInterstitialTimer();

    // -1 until the timer was first reset.
    int64_t LastInterstitialSecondsTimestamp() const { return m_LastInterstitialSecondsTimestamp; }

private:
    int64_t NowSeconds() const;
    Engine::Routine StartUp();
    Engine::Routine DelayedInterstitial(float seconds, Callback closeCallback);
    void SubscribeToSdk();
    void OnInterstitialClosed();
    void OnInterstitialFailed();
    void OnRewarded();
    void OnRewardedClosed();
    void OnRewardedFailed();
    // By value: a callback may make a new request, which replaces the stored one mid-call.
    static void Call(Callback callback) {
        if (callback) callback();
    }

    int64_t m_LastInterstitialSecondsTimestamp = -1;
    Callback m_CloseCallback;
    Callback m_RewardCallback;
    std::vector<Engine::Subscription> m_SdkSubscriptions;
};

}  // namespace Tarvo::Tech
