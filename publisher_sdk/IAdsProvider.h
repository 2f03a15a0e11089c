/*
 * An abstract boundary between the SDK and an advert network: requests go in through the pure
 * virtual methods, and outcomes come back through the public events, which an implementation
 * raises. The caching and show calls return nothing, so their results have to travel through those
 * events. OrvexSDK reaches an implementation through GetAdsProvider, whether it lives on a scene
 * object or is owned by the SDK.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Quillon::HyperCasual {

// What every advert provider offers the SDK's mechanisms.
class IAdsProvider {
public:
    // Virtual because OrvexSDK can hold a provider in a std::unique_ptr of this base and deletes
    // it through that pointer.
    virtual ~IAdsProvider() = default;

    Engine::Event<> AdFailEvent;
    Engine::Event<> EndOfAdEvent;
    Engine::Event<> InterstitialCachedSuccessfulEvent;
    Engine::Event<> InterstitialCachedFailEvent;
    Engine::Event<const std::string&> InterstitialDisplayEvent;  // placement
    Engine::Event<> InterstitialClickedEvent;
    Engine::Event<> GetInterstitialRequestEvent;
    Engine::Event<> VideoCachedSuccessfulEvent;
    Engine::Event<> VideoCachedFailEvent;
    Engine::Event<const std::string&> VideoDisplayEvent;  // placement
    Engine::Event<> VideoSuccessEvent;
    Engine::Event<const std::string&> VideoFailEvent;  // placement
    Engine::Event<> VideoCaneceledEvent;
    Engine::Event<> VideoClickEvent;
    Engine::Event<> GetVideoRequestEvent;
    Engine::Event<> BannerShowEvent;
    Engine::Event<> BannerHideEvent;
    Engine::Event<> BannerIsNotShownEvent;
    Engine::Event<const std::string&> ClickOnBannerEvent;  // unit id

    virtual void Initialize(bool autoInterstitialCaching) = 0;
    virtual void SetConsent(bool hasConsent) = 0;
    virtual void StartCachingInterstitial() = 0;
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual void ShowAdWithLocation(const std::string& placement) = 0;
    virtual bool IsVideoAvailable(const std::string& placement) = 0;
    virtual bool IsVideoShowed() = 0;
    virtual void ShowVideo(const std::string& placement) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Quillon::HyperCasual
