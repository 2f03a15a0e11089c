/*
 * Relays advert requests to the SDK's current provider, and the provider's events to the SDK's
 * static events and the analytics tracker, while hiding and restoring the banner around
 * full-screen adverts. The provider is looked up for each request, so a missing SDK or provider
 * simply reads as not ready. FullscreenAdShowed marks a full-screen advert as showing; the
 * handlers for its end and the delayed failure of a refused request go through AfterFullScreen,
 * which clears the mark and brings a wanted banner back.
 */
#include "publisher_sdk/DirectAdMechanism.h"

#include "engine/core/Routine.h"
#include "publisher_sdk/AnalyticsTracker.h"
#include "publisher_sdk/IAdsProvider.h"
#include "publisher_sdk/OrvexSDK.h"

namespace Quillon::HyperCasual {

namespace {
AnalyticsTracker* Tracker() {
    OrvexSDK* sdk = OrvexSDK::Instance();
    return sdk ? sdk->GetAnalyticsTracker() : nullptr;
}
}  // namespace

IAdsProvider* DirectAdMechanism::Provider() const {
    OrvexSDK* sdk = OrvexSDK::Instance();
    return sdk ? sdk->GetAdsProvider() : nullptr;
}

// Each call adds subscriptions without removing earlier ones, so linking the same provider twice
// would handle its events twice. Several handlers capture this, which is why m_Links holds them
// only until OnDestroy.
void DirectAdMechanism::Link(IAdsProvider& provider) {
    m_Links.push_back(provider.EndOfAdEvent.Subscribe([this] {
        // Raised before AfterFullScreen: if a listener calls ShowBanner while the full-screen mark
        // is still set, the wish is only recorded, and the next step shows the banner.
        OrvexSDK::InterstitialCloseEvent.Invoke();
        AfterFullScreen();
    }));
    m_Links.push_back(provider.AdFailEvent.Subscribe([this] {
        OrvexSDK::InterstitialFailEvent.Invoke();
        AfterFullScreen();
    }));
    m_Links.push_back(provider.InterstitialDisplayEvent.Subscribe([](const std::string& placement) {
        if (AnalyticsTracker* tracker = Tracker()) tracker->TrackDisplay(AdType::interstitial, placement);
        OrvexSDK::InterstitialDisplayEvent.Invoke();
    }));
    m_Links.push_back(provider.InterstitialClickedEvent.Subscribe([] { OrvexSDK::InterstitialClickEvent.Invoke(); }));
    m_Links.push_back(provider.VideoCachedSuccessfulEvent.Subscribe([] {
        if (AnalyticsTracker* tracker = Tracker()) tracker->TrackFill(AdType::rewarded);
    }));
    m_Links.push_back(provider.VideoDisplayEvent.Subscribe([](const std::string& placement) {
        if (AnalyticsTracker* tracker = Tracker()) tracker->TrackDisplay(AdType::rewarded, placement);
        OrvexSDK::VideoDisplayEvent.Invoke();
    }));
    m_Links.push_back(provider.VideoSuccessEvent.Subscribe([this] {
        OrvexSDK::VideoSuccessEvent.Invoke();
        AfterFullScreen();
    }));
    m_Links.push_back(provider.VideoCaneceledEvent.Subscribe([this] {
        OrvexSDK::VideoCancelEvent.Invoke();
        if (AnalyticsTracker* tracker = Tracker()) tracker->TrackFill(AdType::rewarded);
        AfterFullScreen();
    }));
    m_Links.push_back(provider.VideoFailEvent.Subscribe([this](const std::string& placement) {
        if (AnalyticsTracker* tracker = Tracker()) tracker->TrackAdFail(AdType::rewarded, placement);
        OrvexSDK::VideoFailEvent.Invoke();
        AfterFullScreen();
    }));
    m_Links.push_back(provider.VideoClickEvent.Subscribe([] { OrvexSDK::VideoClickEvent.Invoke(); }));
    m_Links.push_back(provider.BannerShowEvent.Subscribe([] {
        if (AnalyticsTracker* tracker = Tracker()) tracker->TrackDisplay(AdType::banner, "");
        OrvexSDK::BannerDisplayEvent.Invoke();
    }));
}

bool DirectAdMechanism::IsInterstitialReady(const std::string& placement) {
    IAdsProvider* provider = Provider();
    return provider && provider->IsInterstitialReady(placement);
}

void DirectAdMechanism::ShowInterstitial(const std::string& placement) {
    if (!IsInterstitialReady(placement)) {
        StartRoutine(FailNextFrame(false));
        return;
    }
    // The provider needs no second null check, since the readiness test above is true only when
    // there is one.
    Provider()->ShowAdWithLocation(placement);
}

bool DirectAdMechanism::IsRewardedReady(const std::string& placement) {
    IAdsProvider* provider = Provider();
    return provider && provider->IsVideoAvailable(placement);
}

bool DirectAdMechanism::IsRewardedShowed() {
    IAdsProvider* provider = Provider();
    return provider && provider->IsVideoShowed();
}

void DirectAdMechanism::ShowRewarded(const std::string& placement) {
    if (!IsRewardedReady(placement)) {
        StartRoutine(FailNextFrame(true));
        return;
    }
    Provider()->ShowVideo(placement);
}

// The one-frame wait lets the Show call return before its failure is raised, so a caller can
// finish its own setup first. The SDK event is invoked directly, so a refused request does not
// reach the tracker.
Engine::Routine DirectAdMechanism::FailNextFrame(bool rewarded) {
    co_await Engine::NextFrame{};
    if (rewarded)
        OrvexSDK::VideoFailEvent.Invoke();
    else
        OrvexSDK::InterstitialFailEvent.Invoke();
    AfterFullScreen();
}

void DirectAdMechanism::ShowBanner() {
    // Recorded before the early returns, so a request made during a full-screen advert is
    // remembered and served by AfterFullScreen.
    m_BannerWanted = true;
    if (m_BannerOnScreen || m_FullScreenOnScreen) return;
    IAdsProvider* provider = Provider();
    if (!provider) return;
    provider->ShowBanner();
    m_BannerOnScreen = true;
}

void DirectAdMechanism::HideBanner(bool userAction) {
    // A hide made for a full-screen advert passes false and keeps the wish. Example: ShowBanner
    // sets wanted and on screen; FullscreenAdShowed clears only on screen; AfterFullScreen finds
    // wanted without on screen and shows the banner again.
    if (userAction) m_BannerWanted = false;
    m_BannerOnScreen = false;
    if (IAdsProvider* provider = Provider()) provider->HideBanner();
}

void DirectAdMechanism::FullscreenAdShowed() {
    m_FullScreenOnScreen = true;
    if (m_BannerOnScreen) HideBanner(false);
}

void DirectAdMechanism::AfterFullScreen() {
    // Must be cleared first, because ShowBanner returns early while it is set.
    m_FullScreenOnScreen = false;
    if (m_BannerWanted && !m_BannerOnScreen) ShowBanner();
}

void DirectAdMechanism::OnDestroy() { m_Links.clear(); }

}  // namespace Quillon::HyperCasual
