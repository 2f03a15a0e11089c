#pragma once
#include <memory>
#include <string>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

struct AttributionSettings {
    // What the attribution service answers about this install once started.
    enum class Conversion { Organic, NonOrganic, Fail, None };
    Conversion conversion = Conversion::Organic;
    std::string mediaSource = "simulated_network";  // for a non-organic install; "" sends null
    std::string campaign = "simulated_campaign";    // the same
    double delaySeconds = 2;                         // real seconds from start (or consent) to the answer
    std::string error = "attribution service unreachable";  // the failure's text
};

// Desktop stand-in for the install-attribution SDK, registered with the platform bridge. It
// answers by messages to the receiver object named at initialisation, on the main thread:
//   initSDK(devKey, appId, receiver)            -> remembers them (the dev key is never stored)
//   setConsent("true"|"false")                  -> while false (also before the first call) nothing
//                                                  it is given is shared: no record, no conversion request
//   setCustomerUserId(id), setAdditionalData(json), updateServerUninstallToken(token)
//   startSDK()                                  -> after delaySeconds of real time, the configured
//                                                  "onConversionDataSuccess"(JSON text) or
//                                                  "onConversionDataFail"(error), or nothing
//   attributeAndOpenStore(appId, campaign, json)-> records the click, answers "onOpenStoreLinkGenerated"
//                                                  and opens "market://details?id=" + appId through
//                                                  the AddressOpener
//   getDeviceId()                               -> its own id, kept per installation in the data directory
// What it is given goes to the AnalyticsStore as service "appsflyer". Main thread only.
class NativeAttribution : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "com.quillon.sdk.attribution.Attribution";
    static constexpr const char* SERVICE = "appsflyer";
    static constexpr const char* DEVICE_ID_FILE = "attribution_device_id";

    explicit NativeAttribution(Engine::Runtime& runtime, AttributionSettings settings = {});
    ~NativeAttribution() override;
    NativeAttribution(const NativeAttribution&) = delete;
    NativeAttribution& operator=(const NativeAttribution&) = delete;

    bool HasConsent() const;
    bool Started() const;

    // Sends the conversion answer when it is due.
    void OnUpdate(Engine::Runtime& runtime) override;

    struct State;

private:
    std::shared_ptr<State> m_State;
};

}  // namespace Platform
