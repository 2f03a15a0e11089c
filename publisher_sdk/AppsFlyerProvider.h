#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Quillon::HyperCasual {

// Starts the install-attribution SDK and receives its conversion data: whether the install came
// from a paid campaign, from which media source and campaign. The media source becomes the
// analytics user properties "ad_network" and "campaign" and the preference "OrvexSDK_ad_source";
// ReceivedConversionData tells the SDK facade that the data (or its failure) is known, at the
// latest 10 s of real time after Initialize, and again if real data arrives after that.
// Scene object "AppsFlyerProvider", a child of the SDK object; the SDK answers by messages to it,
// on the main thread. The analytics consent reaches the SDK, which shares nothing without it.
class AppsFlyerProvider : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "AppsFlyerProvider";
    static constexpr const char* AD_SOURCE_KEY = "OrvexSDK_ad_source";
    static constexpr float CONVERSION_TIMEOUT_SECONDS = 10;

    void Awake() override;

    void Initialize(const std::string& appId, const std::string& devKey);
    void SetConsent(bool hasConsent);
    // A consent that changes while the SDK runs (a withdrawal applies at once).
    void ChangeConsent(bool changeConsent);
    // Records the click on another app's advert and opens its store page; the SDK answers
    // with onOpenStoreLinkGenerated.
    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const std::map<std::string, std::string>& parameters);
    // Hands the push token to the SDK for uninstall measurement.
    void SetUninstallToken(const std::string& token);

    bool HasConversionData() const { return m_HasConversionData; }
    bool HasGdprConsent() const { return hasGdprConsent; }
    Engine::Event<> ReceivedConversionData;

    // The SDK's callbacks, in the order it may call them.
    virtual void onConversionDataSuccess(const std::string& conversionData);
    virtual void onConversionDataFail(const std::string& error);
    virtual void onAppOpenAttribution(const std::string& attributionData);
    virtual void onAppOpenAttributionFailure(const std::string& error);
    virtual void onInviteLinkGenerated(const std::string& link);
    virtual void onInviteLinkGeneratedFailure(const std::string& error);
    virtual void onOpenStoreLinkGenerated(const std::string& link);
    virtual void OnReceivedConversionData();

private:
    Engine::Routine ConversionTimeout();
    void LinkUninstallToken();
    void StoreAdSource(const std::string& source);

    bool hasGdprConsent = false;
    bool m_HasConversionData = false;
    Engine::Subscription m_TokenReceived;
};

}  // namespace Quillon::HyperCasual
