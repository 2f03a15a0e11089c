#pragma once
#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "publisher_sdk/AdType.h"
#include "publisher_sdk/IAdsProvider.h"
#include "publisher_sdk/IBannerMechanism.h"
#include "publisher_sdk/IInterstitialMechanism.h"
#include "publisher_sdk/IRewardedMechanism.h"
#include "publisher_sdk/SdkEvent.h"

namespace Quillon::HyperCasual {

class AnalyticsTracker;
class AppsFlyerProvider;
class DeviceRegionMechanism;

struct OrvexSDKVersion {
    static constexpr const char* Version = "1.33.1 - ALMAX";
};

// Local configuration keys of the SDK (the property list "Android/AndroidConfiguration").
namespace LocalConfigKeys {
inline constexpr const char* MID_CORE = "Orvex_MidCore";
inline constexpr const char* INITIALIZE_AFTER_REMOTE_CONFIG = "initialize_after_remote_config";
inline constexpr const char* DELAY_FOR_REMOTE_CONFIG = "delay_for_remote_config";
inline constexpr const char* WAIT_FOR_DEEPLINK = "wait_for_deeplink";
inline constexpr const char* DEEPLINK_WAIT_TIME = "deeplink_wait_time";
inline constexpr const char* DEEPLING_WAIT_TIME = "deepling_wait_time";
inline constexpr const char* MANUAL_INTERSTITIAL_CACHING = "manual_interstitial_caching";
inline constexpr const char* FACEBOOK_APP_ID = "Facebook_appId";
inline constexpr const char* APPSFLYER_APP_ID = "AppsFlyer_appId";
inline constexpr const char* APPSFLYER_DEV_KEY = "AppsFlyer_devKey";
inline constexpr const char* APPLOVIN_ID = "AppLovin_id";
inline constexpr const char* APPLOVIN_VIDEO_ID = "applovin_video_id";
inline constexpr const char* APPLOVIN_INTERSTITIAL_ID = "applovin_interstitial_id";
inline constexpr const char* APPLOVIN_BANNER_ID = "applovin_banner_id";
inline constexpr const char* APP_ID = "appId";
inline constexpr const char* PROBE_ADDRESS = "connectivity_probe_url";
}  // namespace LocalConfigKeys

// Advert placements the game requests.
namespace Placements {
inline constexpr const char* INTERSTITIAL_AFTER_60_SEC = "I_After60sec";
inline constexpr const char* REWARDED_UPGRADE_PREFIX = "RV_Upgrade_";
inline constexpr const char* SHOP_SKIN = "Shop_Skin";
inline constexpr const char* SHOP_MONEY = "Shop_Money";
inline constexpr const char* END_LEVEL_WINNINGS = "End_Level_Winnings";
}  // namespace Placements

// The SDK's class-level events of one run.
struct OrvexSDKEvents {
    SdkEvent<> VideoSuccessEvent;
    SdkEvent<> VideoFailEvent;
    SdkEvent<> VideoCancelEvent;
    SdkEvent<> VideoDisplayEvent;
    SdkEvent<> VideoClickEvent;
    SdkEvent<> InterstitialCloseEvent;
    SdkEvent<> InterstitialDisplayEvent;
    SdkEvent<> InterstitialClickEvent;
    SdkEvent<> InterstitialFailEvent;
    SdkEvent<> InitializationStartEvent;
    SdkEvent<> BannerDisplayEvent;
    SdkEvent<> BackFromBackgroundEvent;
    SdkEvent<> FbInitComplete;
};

// The publisher SDK's single entry point: a persistent scene object "OrvexSDK", created on first
// use; its class-level state and events belong to the running runtime. Every operation is
// class-level; each does nothing (or answers false / "") once the SDK object was destroyed or
// while the mechanism it forwards to does not exist yet.
class OrvexSDK : public Engine::Component {
public:
    using Configuration = std::map<std::string, std::string>;
    static constexpr const char* OBJECT_NAME = "OrvexSDK";
    static constexpr const char* CONFIGURATION_RESOURCE = "Android/AndroidConfiguration";
    static constexpr const char* mediationProvider = "AppLovinProvider";
    static constexpr const char* providerTag = "AL";
    static constexpr const char* FIRST_SESSION_KEY = "OrvexSDK_FIRST_SESSION";
    using Event = RunSdkEvent<OrvexSDKEvents>;

    // The SDK's class-level events; each run has its own (OrvexSDKEvents).
    static constexpr Event VideoSuccessEvent{&OrvexSDKEvents::VideoSuccessEvent};
    static constexpr Event VideoFailEvent{&OrvexSDKEvents::VideoFailEvent};
    static constexpr Event VideoCancelEvent{&OrvexSDKEvents::VideoCancelEvent};
    static constexpr Event VideoDisplayEvent{&OrvexSDKEvents::VideoDisplayEvent};
    static constexpr Event VideoClickEvent{&OrvexSDKEvents::VideoClickEvent};
    static constexpr Event InterstitialCloseEvent{&OrvexSDKEvents::InterstitialCloseEvent};
    static constexpr Event InterstitialDisplayEvent{&OrvexSDKEvents::InterstitialDisplayEvent};
    static constexpr Event InterstitialClickEvent{&OrvexSDKEvents::InterstitialClickEvent};
    static constexpr Event InterstitialFailEvent{&OrvexSDKEvents::InterstitialFailEvent};
    static constexpr Event InitializationStartEvent{&OrvexSDKEvents::InitializationStartEvent};
    static constexpr Event BannerDisplayEvent{&OrvexSDKEvents::BannerDisplayEvent};
    static constexpr Event BackFromBackgroundEvent{&OrvexSDKEvents::BackFromBackgroundEvent};
    static constexpr Event FbInitComplete{&OrvexSDKEvents::FbInitComplete};

    // Creates and starts the SDK in the running runtime; nothing when there is no running
    // runtime, the SDK was destroyed or it exists already.
    static void StartOrvexSDK();
    // None once destroyed; otherwise starts the SDK when needed.
    static OrvexSDK* Instance();
    static bool InitializationComplete();
    static bool WasDestroyed();

    static bool IsInterstitialReady(const std::string& placement);
    static bool IsRewardedReady(const std::string& placement);
    static bool IsRewardedShowed();
    // A request that cannot be served raises its failure event one frame later.
    static void ShowInterstitial(const std::string& placement);
    static void ShowRewarded(const std::string& placement);
    static void ShowBanner();
    static void HideBanner();
    static void StartCachingInterstitial();
    static void TrackNoRewardedVideo(const std::string& placement);

    static std::string GetLocalParameter(const std::string& key);
    static std::string GetRemoteParameter(const std::string& key);
    // Remote value when not "", else the local one, else "".
    static std::string GetParameter(const std::string& key);
    // As GetParameter, then the caller's default when both are "".
    static std::string GetParameter(const std::string& key, const std::string& defaultValue);
    // A number that is missing or does not parse takes the default (with a warning when it
    // was present but bad).
    static double GetParameterAsDouble(const std::string& key, double defaultValue);
    static int GetParameterAsInt(const std::string& key, int defaultValue);
    static std::string GetAppId();
    // ISO 3166-1 alpha-2 code of the device's country; "" when it is unknown.
    static std::string GetDeviceRegion();
    static void SetReviewMode(bool reviewMode);

    // Asks for privacy-policy and analytics consent; `done` hears an empty text on success and
    // the reason otherwise (no consent service, or the answer carried an error).
    static void ShowConsent(std::function<void(const std::string& error)> done = {});
    static void RegisterNotification();
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const std::map<std::string, nlohmann::json>& parameters);
    static void SetProperty(const std::string& name, const std::string& value);

    static void CrashlyticsSetCustomKey(const std::string& key, const std::string& value);
    static void CrashlyticsSetCustomKey(const std::string& key, const char* value);
    static void CrashlyticsSetCustomKey(const std::string& key, int value);
    static void CrashlyticsSetCustomKey(const std::string& key, float value);
    static void CrashlyticsSetCustomKey(const std::string& key, bool value);
    static void CrashlyticsLogMessage(const std::string& message);
    static void CrashlyticsSetUserId(const std::string& userId);
    static void CrashlyticsLogException(const std::exception& exception);
    static void SetCrashlyticsCollectionEnabled(bool enabled);
    static void ShowWifiSettings();

    // Parses an XML property list whose root is a dictionary; none (with a warning naming
    // `source`) when it is not one or does not parse.
    static std::optional<Configuration> ParsePropertyList(const std::string& text, const std::string& source);

    // Slots filled by the start-up as it creates the advert modules.
    template <typename M>
    void SetInterstitialMechanism(M& mechanism) {
        static_assert(std::is_base_of_v<Engine::Component, M> && std::is_base_of_v<IInterstitialMechanism, M>);
        m_InterstitialMechanism = Engine::Ref<Engine::Component>(&mechanism);
    }
    template <typename M>
    void SetRewardedMechanism(M& mechanism) {
        static_assert(std::is_base_of_v<Engine::Component, M> && std::is_base_of_v<IRewardedMechanism, M>);
        m_RewardedMechanism = Engine::Ref<Engine::Component>(&mechanism);
    }
    template <typename M>
    void SetBannerMechanism(M& mechanism) {
        static_assert(std::is_base_of_v<Engine::Component, M> && std::is_base_of_v<IBannerMechanism, M>);
        m_BannerMechanism = Engine::Ref<Engine::Component>(&mechanism);
    }
    // A provider that lives on a scene object, or one the SDK owns.
    template <typename P>
    void SetAdsProvider(P& provider) {
        static_assert(std::is_base_of_v<Engine::Component, P> && std::is_base_of_v<IAdsProvider, P>);
        m_OwnedAdsProvider.reset();
        m_AdsProviderComponent = Engine::Ref<Engine::Component>(&provider);
    }
    void SetAdsProvider(std::unique_ptr<IAdsProvider> provider);

    IInterstitialMechanism* GetInterstitialMechanism() const;
    IRewardedMechanism* GetRewardedMechanism() const;
    IBannerMechanism* GetBannerMechanism() const;
    IAdsProvider* GetAdsProvider() const;
    // The attribution provider; none until the analytics consent is decided.
    AppsFlyerProvider* GetAppsFlyerProvider() const { return appsFlyer.Get(); }
    AnalyticsTracker* GetAnalyticsTracker() const { return m_AnalyticsTracker.Get(); }
    DeviceRegionMechanism* GetDeviceRegionMechanism() const { return m_DeviceRegionMechanism.Get(); }

    const std::optional<Configuration>& GetConfiguration() const { return configuration; }
    bool IsFirstSession() const { return isFirstSession; }
    // Marks start-up complete and raises InitializationStartEvent (once).
    void CompleteInitialization();

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void LoadConfiguration();
    void ReadFirstSession();
    void CreateChildren();
    // Until a consent module decides when, remote configuration starts with the SDK (after the
    // local "delay_for_remote_config"), fetches once initialised and again on every return from
    // the background.
    void InitRemoteConfig();
    void StartRemoteConfig();
    Engine::Routine DelayRemoteConfig(float seconds);
    // Until the staged start-up exists: attribution starts once the analytics consent is decided
    // (at once, without consent, when no consent service is installed), and follows its changes.
    void StartAttribution();
    void ApplyAnalyticsConsentToAttribution();
    // Advert mediation starts once the privacy-policy consent is decided (at once, without consent,
    // when no consent service is installed), and only where a mediation SDK is installed.
    void StartMediation();
    void InitAds(bool privacyPolicyConsent);
    // Raises `failure` at the next frame, unless the SDK is gone by then.
    void RaiseNextFrame(const Event& failure);

    bool isPaused = false;
    std::optional<Configuration> configuration;
    Engine::Ref<Engine::Component> m_AdsProviderComponent;
    std::unique_ptr<IAdsProvider> m_OwnedAdsProvider;
    Engine::Ref<AppsFlyerProvider> appsFlyer;
    Engine::Ref<AnalyticsTracker> m_AnalyticsTracker;
    Engine::Ref<DeviceRegionMechanism> m_DeviceRegionMechanism;
    bool isFirstSession = false;
    bool shouldWaitForAttPopup = false;
    bool adsInitialized = false;
    bool fConsent = false;
    Engine::Ref<Engine::Component> m_InterstitialMechanism;
    Engine::Ref<Engine::Component> m_RewardedMechanism;
    Engine::Ref<Engine::Component> m_BannerMechanism;
    bool isFbCcpaSet = false;
    bool reviewPopupShowed = false;
    bool isFbInitStarted = false;
    Engine::Subscription m_RemoteConfigInitialized;
    Engine::Subscription m_MediationConsent;
    Engine::Subscription m_AttributionConsent;
    std::vector<Engine::Subscription> m_Links;  // to the SDK's own events, dropped with the SDK
};

}  // namespace Quillon::HyperCasual
