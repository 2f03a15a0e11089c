#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "platform/MediationSdk.h"
#include "publisher_sdk/IAdsProvider.h"

namespace Engine {
class Routine;
}

namespace Quillon::HyperCasual {

class AdImpressionTracker;

// The advert provider over the mediation SDK ("AppLovinProvider", child of the SDK object).
// Initialises the SDK with the user's consent, keeps one rewarded video and one interstitial
// loaded (a failed load is retried after 2^(n/2) s of real time, n consecutive failures, at most
// 64 s), shows them on request and turns the SDK's callbacks into the provider's events. Each
// video ends with one outcome, 0.5 s of real time after it is hidden: a reward, a cancel or a
// failure; callbacks that would give it a second one (a second hidden, a reward with no video
// showing or ending, a callback for another unit) are logged and dropped. Every paid impression
// becomes "ad_impression" and "custom_ad_impression" and adds to the lifetime revenue.
class AppLovinProvider : public Engine::Component, public IAdsProvider {
public:
    using AdInfo = Platform::MediationSdk::AdInfo;
    using ErrorInfo = Platform::MediationSdk::ErrorInfo;

    static constexpr const char* OBJECT_NAME = "AppLovinProvider";
    static constexpr const char* AdMediationName = "AppLovinMAX";
    static constexpr const char* AUDIENCE_NETWORK_SETTINGS_CLASS = "com.facebook.ads.AdSettings";
    static constexpr double MAX_RETRY_DELAY_SECONDS = 64;
    static constexpr float VIDEO_END_DELAY_SECONDS = 0.5f;

    // The SDK the provider drives: the run's mediation SDK unless one is given before Initialize.
    void SetSdk(Platform::MediationSdk& sdk) { m_Sdk = &sdk; }

    void SetConsent(bool hasConsent) override { consent = hasConsent; }
    void Initialize(bool autoInterstitialCaching) override;
    bool IsInterstitialReady(const std::string& placement) override;
    void ShowAdWithLocation(const std::string& placement) override;
    void StartCachingInterstitial() override;
    bool IsVideoAvailable(const std::string& placement) override;
    bool IsVideoShowed() override { return isVideoShowed; }
    void ShowVideo(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner() override;

    // Loads a rewarded video; the variant is not used.
    void CacheVideo(const std::string& variant);
    void ChangeConsent(bool hasConsent);

    // Seconds before the next load after `failures` consecutive failures.
    static double RetryDelay(float failures);

    bool IsInitialized() const;
    bool IsAdShowed() const { return isAdShow; }
    bool Consent() const { return consent; }
    bool AutoInterstitialCaching() const { return autoInterstitialCaching; }
    float RetryAttempt() const { return retryAttempt; }
    float RetryInterstitialAttempt() const { return retryInterstitialAttempt; }
    AdImpressionTracker* ImpressionTracker() const { return impressionTracker.Get(); }
    const std::string& VideoId() const { return videoId; }
    const std::string& InterstitialId() const { return interstitialId; }
    const std::string& BannerId() const { return bannerId; }

    void OnDestroy() override;

protected:
    virtual void OnGetVideoRequestEvent() { GetVideoRequestEvent.Invoke(); }
    virtual void OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Invoke(); }
    virtual void OnVideoCachedFailEvent() { VideoCachedFailEvent.Invoke(); }
    virtual void OnVideoClickEvent() { VideoClickEvent.Invoke(); }
    virtual void OnVideoDisplayEvent() { VideoDisplayEvent.Invoke(lastVideoPlacement); }

private:
    Platform::MediationSdk* Sdk() const;
    void OnSdkInitialized();
    void LoadRewardedAd();
    void CacheInterstitial();
    // One more consecutive failure in `attempts`, and the load again after its delay.
    void ScheduleRetry(float& attempts, bool rewarded, const ErrorInfo& error);
    Engine::Routine RetryAfter(double seconds, bool rewarded);
    Engine::Routine EndOfVideo();
    Engine::Routine FailVideoAtEndOfFrame();
    // False, with a log line, for a callback about a unit the provider does not use there.
    bool IsOwnUnit(const std::string& unit, const std::string& expected, const char* callback) const;

    void OnRewardedLoaded(const std::string& unit);
    void OnRewardedLoadFailed(const std::string& unit, const ErrorInfo& error);
    void OnRewardedDisplayFailed(const std::string& unit, const ErrorInfo& error);
    void OnRewardedDisplayed(const std::string& unit);
    void OnRewardedClicked(const std::string& unit);
    void OnRewardedReceivedReward(const std::string& unit);
    void OnRewardedHidden(const std::string& unit);
    void OnInterstitialLoaded(const std::string& unit);
    void OnInterstitialLoadFailed(const std::string& unit, const ErrorInfo& error);
    void OnInterstitialDisplayFailed(const std::string& unit, const ErrorInfo& error);
    void OnInterstitialHidden(const std::string& unit);
    void OnInterstitialDisplayed(const std::string& unit);
    void OnInterstitialClicked(const std::string& unit);
    void OnAdRevenuePaid(const AdInfo& info);

    std::string videoId, interstitialId, bannerId;
    bool isVideoShowed = false;
    bool wasRewarded = false;
    bool autoInterstitialCaching = true;
    std::string lastVideoPlacement, lastInterstitialPlacement;
    bool consent = false;
    Engine::Ref<AdImpressionTracker> impressionTracker;
    float retryAttempt = 0;
    float retryInterstitialAttempt = 0;
    bool isAdShow = false;
    bool videoEnding = false;  // hidden, its outcome not yet raised

    Platform::MediationSdk* m_Sdk = nullptr;
    Engine::Subscription m_InitializedLink;
    std::vector<Engine::Subscription> m_SdkLinks;
};

}  // namespace Quillon::HyperCasual
