#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "publisher_sdk/IBannerMechanism.h"
#include "publisher_sdk/IInterstitialMechanism.h"
#include "publisher_sdk/IRewardedMechanism.h"

namespace Engine {
class Routine;
}

namespace Quillon::HyperCasual {

class IAdsProvider;
class OrvexSDK;

// The SDK's interstitial, rewarded and banner mechanism while there is no pacing and no
// cross-promotion ("DirectAdMechanism", child of the SDK object): every request goes straight to
// the SDK's advert provider, and the provider's events become the SDK's events and the advert
// analytics. A request the provider cannot serve fails one frame later. The banner stays wanted
// across full-screen adverts and comes back when they end.
class DirectAdMechanism : public Engine::Component,
                          public IInterstitialMechanism,
                          public IRewardedMechanism,
                          public IBannerMechanism {
public:
    static constexpr const char* OBJECT_NAME = "DirectAdMechanism";

    // Hears the provider's events from now on.
    void Link(IAdsProvider& provider);

    bool IsInterstitialReady(const std::string& placement) override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedReady(const std::string& placement) override;
    bool IsRewardedShowed() override;
    void ShowRewarded(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner(bool userAction) override;
    void FullscreenAdShowed() override;

    bool BannerWanted() const { return m_BannerWanted; }

    void OnDestroy() override;

private:
    IAdsProvider* Provider() const;
    Engine::Routine FailNextFrame(bool rewarded);
    void AfterFullScreen();

    bool m_BannerWanted = false;
    bool m_BannerOnScreen = false;
    bool m_FullScreenOnScreen = false;
    std::vector<Engine::Subscription> m_Links;
};

}  // namespace Quillon::HyperCasual
