/*
 * Decides whether an advert may be shown, hands it to the publisher SDK, and runs the requester's
 * callbacks when the SDK's events arrive. A request that can't be met runs its close callback at
 * once, so the caller continues either way. Interstitials and rewarded videos share one close
 * callback slot, which each new request empties before anything else. They share the interstitial
 * timer too: a rewarded or closed video restarts it. Callbacks depend on Init(), which makes the
 * event subscriptions.
 */
#include "monetisation/AdsManager.h"

#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "publisher_sdk/OrvexSDK.h"

namespace Tarvo::Tech {

using Quillon::HyperCasual::OrvexSDK;

void AdsManager::Init() {
    m_SdkSubscriptions.clear();  // a second start must not hear each event twice
    OrvexSDK::StartOrvexSDK();
    // If the SDK is already up, the banner and caching are started from here; otherwise they wait
    // for its initialization event.
    if (OrvexSDK::InitializationComplete()) {
        StartRoutine(StartUp());
    } else {
        Engine::Ref<AdsManager> self(this);
        m_SdkSubscriptions.push_back(OrvexSDK::InitializationStartEvent.Subscribe([self] {
            if (self) self->StartRoutine(self->StartUp());
        }));
    }
    SubscribeToSdk();
    // Start-up counts like a closed advert: with the default interval of 60, interstitials are
    // refused for the first 60 seconds after Init().
    _ResetInterstitialTimer();
}

void AdsManager::OnDestroy() { m_SdkSubscriptions.clear(); }

void AdsManager::SubscribeToSdk() {
    Engine::Ref<AdsManager> self(this);
    // Turns a member function into an event handler that does nothing once self is empty, because
    // the SDK's events aren't tied to this component's life.
    auto forward = [self](void (AdsManager::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    m_SdkSubscriptions.push_back(OrvexSDK::InterstitialCloseEvent.Subscribe(forward(&AdsManager::OnInterstitialClosed)));
    m_SdkSubscriptions.push_back(OrvexSDK::InterstitialFailEvent.Subscribe(forward(&AdsManager::OnInterstitialFailed)));
    m_SdkSubscriptions.push_back(OrvexSDK::VideoSuccessEvent.Subscribe(forward(&AdsManager::OnRewarded)));
    m_SdkSubscriptions.push_back(OrvexSDK::VideoFailEvent.Subscribe(forward(&AdsManager::OnRewardedFailed)));
    m_SdkSubscriptions.push_back(OrvexSDK::VideoCancelEvent.Subscribe(forward(&AdsManager::OnRewardedClosed)));
}

Engine::Routine AdsManager::StartUp() {
    co_await Engine::NextFrame{};
    OrvexSDK::ShowBanner();
    OrvexSDK::StartCachingInterstitial();
}

bool AdsManager::CanShowInterstitial() {
    if (!OrvexSDK::IsInterstitialReady(INTERSTITIAL_PLACEMENT_AFTER_60)) return false;
    // Only a request made before Init() sees a timer that was never reset.
    if (m_LastInterstitialSecondsTimestamp == -1) return true;
    // With the last reset at 1000 and an interval of 60, a request at 1059 is refused (59) and one
    // at 1060 is allowed (60).
    return NowSeconds() - m_LastInterstitialSecondsTimestamp >= m_InterstitialMinimumInterval;
}

void AdsManager::ShowInterstitialAdIfAvailable(Callback closeCallback) {
    m_CloseCallback = nullptr;
    const bool canShow = CanShowInterstitial();
    Engine::EventJournal::Note("advert_requested", [&] {
        return nlohmann::json{
            {"kind", "interstitial"}, {"placement", INTERSTITIAL_PLACEMENT_AFTER_60}, {"shown", canShow}};
    });
    if (canShow) {
        OrvexSDK::ShowInterstitial(INTERSTITIAL_PLACEMENT_AFTER_60);
        m_CloseCallback = std::move(closeCallback);
        return;
    }
    Call(closeCallback);
}

void AdsManager::ShowInterstitialWithDelay(float seconds, Callback closeCallback) {
    StartRoutine(DelayedInterstitial(seconds, std::move(closeCallback)));
}

Engine::Routine AdsManager::DelayedInterstitial(float seconds, Callback closeCallback) {
    // Readiness and interval are judged after the wait, not when the delay was requested; until
    // then the stored callbacks stay untouched.
    co_await Engine::WaitForSeconds{seconds};
    ShowInterstitialAdIfAvailable(std::move(closeCallback));
}

void AdsManager::ShowRewardedAdIfAvailable(Callback rewardCallback, Callback closeCallback,
                                           const std::string& placementName) {
    m_RewardCallback = nullptr;
    m_CloseCallback = nullptr;
    const bool ready = OrvexSDK::IsRewardedReady(placementName);
    Engine::EventJournal::Note("advert_requested", [&] {
        return nlohmann::json{{"kind", "rewarded"}, {"placement", placementName}, {"shown", ready}};
    });
    if (ready) {
        OrvexSDK::ShowRewarded(placementName);
        m_RewardCallback = std::move(rewardCallback);
        m_CloseCallback = std::move(closeCallback);
        return;
    }
    // The reward callback is dropped without running, as no video was watched.
    Call(closeCallback);
}

bool AdsManager::IsRewardedAdReady(const std::string& placementId) { return OrvexSDK::IsRewardedReady(placementId); }

void AdsManager::DestroyBanner() { OrvexSDK::HideBanner(); }

int64_t AdsManager::_GetTotalSeconds(Engine::Clock::UtcTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

void AdsManager::_ResetInterstitialTimer() { m_LastInterstitialSecondsTimestamp = NowSeconds(); }

int64_t AdsManager::NowSeconds() const { return _GetTotalSeconds(GetRuntime().GetClock().UtcNow()); }

// Stored callbacks stay set after they run: the next request clears them.
void AdsManager::OnInterstitialClosed() {
    _ResetInterstitialTimer();
    Call(m_CloseCallback);
}

// Leaves the timer alone, so a failed interstitial does not hold back the next one for another
// interval.
void AdsManager::OnInterstitialFailed() { Call(m_CloseCallback); }

// Runs the reward callback alone; the close callback stays stored for a later cancel or fail
// event.
void AdsManager::OnRewarded() {
    _ResetInterstitialTimer();
    Call(m_RewardCallback);
}

void AdsManager::OnRewardedClosed() {
    _ResetInterstitialTimer();
    Call(m_CloseCallback);
}

void AdsManager::OnRewardedFailed() { Call(m_CloseCallback); }

}  // namespace Tarvo::Tech
