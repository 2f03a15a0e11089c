/*
 * Runs interstitials, rewarded videos and a banner through the installed mediation SDK and turns
 * its callbacks into the provider's own events. Initialize sets consent, user id and key, then
 * starts the SDK; OnSdkInitialized attaches the handlers and requests the first adverts. From then
 * on each format refills itself: a closed or undisplayable advert loads the next, and a failed
 * load is retried after a growing delay. isVideoShowed, videoEnding and wasRewarded together give
 * each shown video one outcome, while isAdShow does the like for interstitials. Paid revenue goes
 * to the impression tracker and to Firebase.
 */
#include "publisher_sdk/AppLovinProvider.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "publisher_sdk/AdImpressionTracker.h"
#include "publisher_sdk/AppsFlyerBinding.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "publisher_sdk/OrvexSDK.h"
#include "publisher_sdk/RemoteConfigKeys.h"

namespace Quillon::HyperCasual {

// The delay grows by the square root of 2 with each failure: 1 gives about 1.41 s, 2 gives 2 s, 4
// gives 4 s, until MAX_RETRY_DELAY_SECONDS caps it.
double AppLovinProvider::RetryDelay(float failures) {
    return std::min(MAX_RETRY_DELAY_SECONDS, std::pow(2.0, static_cast<double>(failures) * 0.5));
}

// May be null when no SDK was set or installed. Methods that use the result unchecked first test
// IsInitialized, which is false in that case.
Platform::MediationSdk* AppLovinProvider::Sdk() const { return m_Sdk ? m_Sdk : Platform::MediationSdk::Installed(); }

bool AppLovinProvider::IsInitialized() const {
    Platform::MediationSdk* sdk = Sdk();
    return sdk && sdk->IsInitialized();
}

bool AppLovinProvider::IsOwnUnit(const std::string& unit, const std::string& expected, const char* callback) const {
    if (unit == expected) return true;
    Engine::Log::Warning("AppLovinProvider: {} for unit '{}', not '{}'; dropped", callback, unit, expected);
    return false;
}

void AppLovinProvider::Initialize(bool autoCaching) {
    Engine::Log::Info("START Init AppLovin");
    if (!m_Sdk) m_Sdk = Platform::MediationSdk::Installed();
    Engine::Runtime& runtime = GetRuntime();
    // The tracker object is created once and reused if Initialize runs again. It reads its stored
    // total here, ahead of any revenue callback, since those are subscribed only in
    // OnSdkInitialized.
    if (!impressionTracker) {
        Engine::GameObject& object = runtime.CreateGameObject(AdImpressionTracker::OBJECT_NAME, &GetGameObject());
        impressionTracker = object.AddComponent<AdImpressionTracker>();
    }
    impressionTracker->Initialize();
    autoInterstitialCaching = autoCaching;
    const std::string sdkKey = OrvexSDK::GetLocalParameter(LocalConfigKeys::APPLOVIN_ID);
    videoId = OrvexSDK::GetLocalParameter(LocalConfigKeys::APPLOVIN_VIDEO_ID);
    interstitialId = OrvexSDK::GetLocalParameter(LocalConfigKeys::APPLOVIN_INTERSTITIAL_ID);
    bannerId = OrvexSDK::GetLocalParameter(LocalConfigKeys::APPLOVIN_BANNER_ID);
    Platform::MediationSdk* sdk = Sdk();
    if (!sdk) {
        Engine::Log::Error("AppLovinProvider: no mediation SDK is installed; no adverts will load");
        return;
    }
    // Passes on the consent remembered so far, before InitializeSdk, so the SDK starts with the
    // player's choice already set.
    ChangeConsent(consent);
    sdk->SetUserId(AppsFlyerBinding::GetAppsFlyerId());  // the attribution SDK's id of this installation
    // Subscribed before InitializeSdk, so the event is heard even if the SDK raises it within that
    // call.
    m_InitializedLink = sdk->OnSdkInitialized.Subscribe([this] { OnSdkInitialized(); });
    sdk->SetSdkKey(sdkKey);
    sdk->InitializeSdk();
    Engine::Log::Info("END Init AppLivin");
}

void AppLovinProvider::ChangeConsent(bool hasConsent) {
    if (hasConsent) {
        auto* bridge = GetRuntime().GetSystem<Engine::PlatformBridge>();
        if (bridge)
            bridge->CallStatic(AUDIENCE_NETWORK_SETTINGS_CLASS, "setDataProcessingOptions", {"[]", "0", "0"});
        else
            Engine::Log::Warning("AppLovinProvider: no platform bridge; the audience network's options are not set");
    }
    // Stored before the SDK is looked up, so a choice made while no SDK is installed is kept and
    // passed on by Initialize.
    consent = hasConsent;
    if (Platform::MediationSdk* sdk = Sdk()) {
        sdk->SetHasUserConsent(hasConsent);
        sdk->SetDoNotSell(!hasConsent);
    }
}

void AppLovinProvider::OnSdkInitialized() {
    // The handlers below must be attached once: a repeat of the event would add a second set and
    // count every payment twice.
    m_InitializedLink.Unsubscribe();
    Platform::MediationSdk& sdk = *Sdk();
    // One handler serves all four formats. It does not go through IsOwnUnit, so revenue counts for
    // whichever unit the SDK reports, rewarded interstitials included.
    auto paid = [this](const std::string&, const AdInfo& info) { OnAdRevenuePaid(info); };
    m_SdkLinks.push_back(sdk.Interstitial.OnAdRevenuePaid.Subscribe(paid));
    m_SdkLinks.push_back(sdk.Rewarded.OnAdRevenuePaid.Subscribe(paid));
    m_SdkLinks.push_back(sdk.Banner.OnAdRevenuePaid.Subscribe(paid));
    m_SdkLinks.push_back(sdk.RewardedInterstitial.OnAdRevenuePaid.Subscribe(paid));

    auto& rv = sdk.Rewarded;
    m_SdkLinks.push_back(rv.OnAdLoaded.Subscribe([this](const std::string& u, const AdInfo&) { OnRewardedLoaded(u); }));
    m_SdkLinks.push_back(
        rv.OnAdLoadFailed.Subscribe([this](const std::string& u, const ErrorInfo& e) { OnRewardedLoadFailed(u, e); }));
    m_SdkLinks.push_back(rv.OnAdDisplayFailed.Subscribe(
        [this](const std::string& u, const ErrorInfo& e, const AdInfo&) { OnRewardedDisplayFailed(u, e); }));
    m_SdkLinks.push_back(
        rv.OnAdDisplayed.Subscribe([this](const std::string& u, const AdInfo&) { OnRewardedDisplayed(u); }));
    m_SdkLinks.push_back(rv.OnAdClicked.Subscribe([this](const std::string& u, const AdInfo&) { OnRewardedClicked(u); }));
    m_SdkLinks.push_back(rv.OnAdReceivedReward.Subscribe(
        [this](const std::string& u, const Platform::MediationSdk::Reward&, const AdInfo&) {
            OnRewardedReceivedReward(u);
        }));
    m_SdkLinks.push_back(rv.OnAdHidden.Subscribe([this](const std::string& u, const AdInfo&) { OnRewardedHidden(u); }));
    // Requested only once the rewarded handlers are attached, so neither a load nor a failure can
    // be missed. The interstitial below keeps the same order.
    LoadRewardedAd();

    auto& is = sdk.Interstitial;
    m_SdkLinks.push_back(
        is.OnAdLoaded.Subscribe([this](const std::string& u, const AdInfo&) { OnInterstitialLoaded(u); }));
    m_SdkLinks.push_back(is.OnAdLoadFailed.Subscribe(
        [this](const std::string& u, const ErrorInfo& e) { OnInterstitialLoadFailed(u, e); }));
    m_SdkLinks.push_back(is.OnAdDisplayFailed.Subscribe(
        [this](const std::string& u, const ErrorInfo& e, const AdInfo&) { OnInterstitialDisplayFailed(u, e); }));
    m_SdkLinks.push_back(
        is.OnAdHidden.Subscribe([this](const std::string& u, const AdInfo&) { OnInterstitialHidden(u); }));
    m_SdkLinks.push_back(
        is.OnAdDisplayed.Subscribe([this](const std::string& u, const AdInfo&) { OnInterstitialDisplayed(u); }));
    m_SdkLinks.push_back(
        is.OnAdClicked.Subscribe([this](const std::string& u, const AdInfo&) { OnInterstitialClicked(u); }));
    if (autoInterstitialCaching) CacheInterstitial();

    m_SdkLinks.push_back(
        sdk.Banner.OnAdClicked.Subscribe([this](const std::string& u, const AdInfo&) { ClickOnBannerEvent.Invoke(u); }));
    // Banner load failures are dropped: unlike the other two formats, nothing here schedules
    // another load.
    m_SdkLinks.push_back(sdk.Banner.OnAdLoadFailed.Subscribe([](const std::string&, const ErrorInfo&) {}));
    sdk.CreateBanner(bannerId, Platform::MediationSdk::BannerPosition::BottomCenter);
}

void AppLovinProvider::LoadRewardedAd() {
    // Called before the SDK is checked, so a request is reported even when there is none to load
    // from. CacheInterstitial differs: it does nothing until the SDK is initialized and reports
    // after the load call.
    OnGetVideoRequestEvent();
    if (Platform::MediationSdk* sdk = Sdk()) sdk->LoadRewardedAd(videoId);
}

void AppLovinProvider::CacheVideo(const std::string&) { LoadRewardedAd(); }

void AppLovinProvider::CacheInterstitial() {
    if (!IsInitialized()) return;
    Sdk()->LoadInterstitial(interstitialId);
    GetInterstitialRequestEvent.Invoke();
}

void AppLovinProvider::StartCachingInterstitial() {
    // With automatic caching on, OnSdkInitialized has the first load in hand. With it off, this
    // call starts the cycle, and later closes and failures then keep it going by themselves.
    if (!autoInterstitialCaching) CacheInterstitial();
}

void AppLovinProvider::ScheduleRetry(float& attempts, bool rewarded, const ErrorInfo& error) {
    // The counter is the caller's, one for each format, so failing videos do not slow down
    // interstitials. It is raised before the delay is computed, so the first failure waits about
    // 1.41 s; a successful load sets it back to 0.
    attempts += 1;
    const double delay = RetryDelay(attempts);
    Engine::Log::Debug("AppLovinProvider: {} load failed ({} {}); retry in {:.2f} s",
                       rewarded ? "rewarded" : "interstitial", error.code, error.message, delay);
    StartRoutine(RetryAfter(delay, rewarded));
}

Engine::Routine AppLovinProvider::RetryAfter(double seconds, bool rewarded) {
    co_await Engine::WaitForSecondsRealtime{static_cast<float>(seconds)};
    if (rewarded)
        LoadRewardedAd();
    else
        CacheInterstitial();
}

bool AppLovinProvider::IsInterstitialReady(const std::string&) {
    return IsInitialized() && Sdk()->IsInterstitialReady(interstitialId);
}

void AppLovinProvider::ShowAdWithLocation(const std::string& placement) {
    // Returns without any event when nothing is ready, unlike ShowVideo, which reports a failure.
    if (!IsInterstitialReady(placement)) return;
    // Kept before the show call because OnInterstitialDisplayed, which may follow at once, reports
    // this placement and not one from the SDK.
    lastInterstitialPlacement = placement;
    Sdk()->ShowInterstitial(interstitialId, placement);
    isAdShow = true;
}

// One video at a time, so that each has its own outcome.
bool AppLovinProvider::IsVideoAvailable(const std::string&) {
    // isVideoShowed covers the time from ShowVideo to the close, and videoEnding the delay after
    // it. Without the second, a new video could start while wasRewarded still belongs to the last
    // one.
    return IsInitialized() && !isVideoShowed && !videoEnding && Sdk()->IsRewardedAdReady(videoId);
}

void AppLovinProvider::ShowVideo(const std::string& placement) {
    if (!IsVideoAvailable(placement)) {
        // Deferred to the end of the frame, so the failure event reaches listeners only after
        // ShowVideo has returned to its caller.
        StartRoutine(FailVideoAtEndOfFrame());
        return;
    }
    // Set before the SDK call, since the failure, reward and close handlers drop callbacks that
    // come while no video is marked as showing.
    isVideoShowed = true;
    lastVideoPlacement = placement;
    Sdk()->ShowRewardedAd(videoId, placement);
}

Engine::Routine AppLovinProvider::FailVideoAtEndOfFrame() {
    co_await Engine::WaitForEndOfFrame{};
    VideoFailEvent.Invoke(lastVideoPlacement);
}

void AppLovinProvider::ShowBanner() {
    if (!IsInitialized()) return;
    BannerShowEvent.Invoke();
    Sdk()->ShowBanner(bannerId);
}

void AppLovinProvider::HideBanner() {
    if (!IsInitialized()) return;
    Sdk()->HideBanner(bannerId);
    BannerHideEvent.Invoke();
}

void AppLovinProvider::OnRewardedLoaded(const std::string& unit) {
    if (!IsOwnUnit(unit, videoId, "rewarded loaded")) return;
    retryAttempt = 0;
    OnVideoCachedSuccessfulEvent();
}

void AppLovinProvider::OnRewardedLoadFailed(const std::string& unit, const ErrorInfo& error) {
    if (!IsOwnUnit(unit, videoId, "rewarded load failed")) return;
    OnVideoCachedFailEvent();
    ScheduleRetry(retryAttempt, true, error);
}

void AppLovinProvider::OnRewardedDisplayFailed(const std::string& unit, const ErrorInfo& error) {
    if (!IsOwnUnit(unit, videoId, "rewarded display failed")) return;
    // Drops a late or repeated failure, which would otherwise raise a second outcome for a video
    // that already had one.
    if (!isVideoShowed) {
        Engine::Log::Warning("AppLovinProvider: rewarded display failed with no video showing; dropped");
        return;
    }
    Engine::Log::Debug("AppLovinProvider: rewarded display failed ({} {})", error.code, error.message);
    wasRewarded = false;
    VideoFailEvent.Invoke(lastVideoPlacement);
    // Cleared only after the event, so a listener that calls ShowVideo from within it is refused
    // and gets a failure at the end of the frame.
    isVideoShowed = false;
    LoadRewardedAd();
}

void AppLovinProvider::OnRewardedDisplayed(const std::string& unit) {
    if (IsOwnUnit(unit, videoId, "rewarded displayed")) OnVideoDisplayEvent();
}

void AppLovinProvider::OnRewardedClicked(const std::string& unit) {
    if (IsOwnUnit(unit, videoId, "rewarded clicked")) OnVideoClickEvent();
}

void AppLovinProvider::OnRewardedReceivedReward(const std::string& unit) {
    if (!IsOwnUnit(unit, videoId, "rewarded reward")) return;
    // The reward may come before or after the close. It is accepted until EndOfVideo has run, and
    // only noted here; the success event is raised there.
    if (!isVideoShowed && !videoEnding) {
        Engine::Log::Warning("AppLovinProvider: a reward with no video showing or ending; dropped");
        return;
    }
    wasRewarded = true;
}

void AppLovinProvider::OnRewardedHidden(const std::string& unit) {
    if (!IsOwnUnit(unit, videoId, "rewarded hidden")) return;
    if (!isVideoShowed) {
        Engine::Log::Warning("AppLovinProvider: rewarded hidden with no video showing; dropped");
        return;
    }
    // Set before isVideoShowed is cleared, so there is no moment between the two in which
    // IsVideoAvailable could answer true.
    videoEnding = true;
    StartRoutine(EndOfVideo());
    isVideoShowed = false;
    // The next video loads while the delay still runs, but is not offered until EndOfVideo clears
    // videoEnding.
    LoadRewardedAd();
}

Engine::Routine AppLovinProvider::EndOfVideo() {
    // Leaves time for a reward that arrives after the close; without the wait such a video would
    // be reported as cancelled.
    co_await Engine::WaitForSecondsRealtime{VIDEO_END_DELAY_SECONDS};
    // The outcome is copied and both flags are cleared before any event, so a listener can show
    // the next video at once and that video does not inherit this reward.
    const bool rewarded = wasRewarded;
    wasRewarded = false;
    videoEnding = false;
    if (rewarded)
        VideoSuccessEvent.Invoke();
    else
        VideoCaneceledEvent.Invoke();
}

void AppLovinProvider::OnInterstitialLoaded(const std::string& unit) {
    if (!IsOwnUnit(unit, interstitialId, "interstitial loaded")) return;
    retryInterstitialAttempt = 0;
    InterstitialCachedSuccessfulEvent.Invoke();
}

void AppLovinProvider::OnInterstitialLoadFailed(const std::string& unit, const ErrorInfo& error) {
    if (!IsOwnUnit(unit, interstitialId, "interstitial load failed")) return;
    InterstitialCachedFailEvent.Invoke();
    ScheduleRetry(retryInterstitialAttempt, false, error);
}

void AppLovinProvider::OnInterstitialDisplayFailed(const std::string& unit, const ErrorInfo& error) {
    if (!IsOwnUnit(unit, interstitialId, "interstitial display failed")) return;
    if (!isAdShow) {
        Engine::Log::Warning("AppLovinProvider: interstitial display failed with none showing; dropped");
        return;
    }
    Engine::Log::Debug("AppLovinProvider: interstitial display failed ({} {})", error.code, error.message);
    // Cleared before the event, so if a listener shows another interstitial from within it, the
    // flag that call sets is not wiped afterwards. OnInterstitialHidden keeps the same order.
    isAdShow = false;
    AdFailEvent.Invoke();
    CacheInterstitial();
}

void AppLovinProvider::OnInterstitialHidden(const std::string& unit) {
    if (!IsOwnUnit(unit, interstitialId, "interstitial hidden")) return;
    if (!isAdShow) {
        Engine::Log::Warning("AppLovinProvider: interstitial hidden with none showing; dropped");
        return;
    }
    isAdShow = false;
    EndOfAdEvent.Invoke();
    CacheInterstitial();
}

void AppLovinProvider::OnInterstitialDisplayed(const std::string& unit) {
    if (IsOwnUnit(unit, interstitialId, "interstitial displayed"))
        InterstitialDisplayEvent.Invoke(lastInterstitialPlacement);
}

void AppLovinProvider::OnInterstitialClicked(const std::string& unit) {
    if (IsOwnUnit(unit, interstitialId, "interstitial clicked")) InterstitialClickedEvent.Invoke();
}

void AppLovinProvider::OnAdRevenuePaid(const AdInfo& info) {
    // Cleaned once here, so the record, the tracker and both Firebase events carry the same
    // amount. The tracker's own SaneRevenue check then passes it without a second warning.
    const double revenue = AdImpressionTracker::SaneRevenue(info.revenue, "the revenue paid for " + info.adUnitIdentifier);
    const nlohmann::json record{{"adUnitId", info.adUnitIdentifier},
                                {"networkName", info.networkName},
                                {"creativeIdentifier", info.creativeIdentifier},
                                {"placement", info.placement},
                                {"revenue", revenue}};
    // Only the exact text "TRUE" turns the tracker off; an empty or lower-case value leaves it on.
    // When off, the lifetime total and its floors stand still, while the Firebase events below are
    // still sent.
    if (OrvexSDK::GetParameter(RemoteConfigKeys::DISABLE_SENDING_IMPRESSION_DATA_IS) != "TRUE" && impressionTracker)
        impressionTracker->TrackImpression(record, AdMediationName, revenue);
    const std::map<std::string, nlohmann::json> parameters{
        {"ad_platform", "appLovinMAX"}, {"ad_source", info.networkName},     {"ad_format", info.placement},
        {"ad_unit_name", info.adUnitIdentifier}, {"currency", "USD"}, {"value", revenue}};
    FirebaseBinding::LogEvent("ad_impression", parameters);
    FirebaseBinding::LogEvent("custom_ad_impression", parameters);
}

void AppLovinProvider::OnDestroy() {
    // The handlers capture this, so none may stay attached once the component is gone. This link
    // is still live if the SDK never finished initializing.
    m_InitializedLink.Unsubscribe();
    m_SdkLinks.clear();
}

}  // namespace Quillon::HyperCasual
