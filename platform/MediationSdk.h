#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// The advert mediation SDK as the publisher's provider drives it: the calls it makes and the
// callbacks it hears, each callback naming its advert unit. An implementation calls back on the
// main thread, never from inside the call that caused it. One per run: the last one made in a
// runtime is the one `Installed` answers.
class MediationSdk {
public:
    enum class BannerPosition { BottomCenter };

    // What the SDK tells about the advert a callback concerns.
    struct AdInfo {
        std::string adUnitIdentifier{};
        std::string networkName{};
        std::string creativeIdentifier{};
        std::string placement{};
        double revenue = 0;  // USD; only a paid impression carries one
    };
    struct ErrorInfo {
        int code = 0;
        std::string message{};
    };
    struct Reward {
        std::string label{};
        int amount = 0;
    };

    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_NOT_INITIALIZED = -5;
    static constexpr int ERROR_NOT_READY = -24;
    static constexpr int ERROR_ALREADY_SHOWING = -23;
    static constexpr int ERROR_DISPLAY_FAILED = -4205;

    using UnitEvent = Engine::Event<const std::string& /*unit*/, const AdInfo&>;
    using UnitErrorEvent = Engine::Event<const std::string& /*unit*/, const ErrorInfo&>;

    // The callbacks of an interstitial, a rewarded video or a rewarded interstitial.
    struct FullScreenCallbacks {
        UnitEvent OnAdLoaded;
        UnitErrorEvent OnAdLoadFailed;
        Engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailed;
        UnitEvent OnAdDisplayed;
        UnitEvent OnAdClicked;
        UnitEvent OnAdHidden;
        UnitEvent OnAdRevenuePaid;
        Engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedReward;  // rewarded kinds only
    };
    struct BannerCallbacks {
        UnitEvent OnAdLoaded;
        UnitErrorEvent OnAdLoadFailed;
        UnitEvent OnAdClicked;
        UnitEvent OnAdRevenuePaid;
    };

    virtual ~MediationSdk();
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // The running runtime's mediation SDK; none when it has not got one.
    static MediationSdk* Installed();

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Answers with OnSdkInitialized once ready.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    Engine::Event<> OnSdkInitialized;
    FullScreenCallbacks Rewarded;
    FullScreenCallbacks Interstitial;
    FullScreenCallbacks RewardedInterstitial;
    BannerCallbacks Banner;

protected:
    // Becomes the runtime's mediation SDK.
    explicit MediationSdk(Engine::Runtime& runtime);

private:
    Engine::Runtime& m_Runtime;
};

}  // namespace Platform
