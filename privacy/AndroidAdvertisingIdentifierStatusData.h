#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "privacy/IAdvertisingIdentifierStatusData.h"

namespace Vestra::Privacy {

// The AdvertisingIdentifier status from the platform's advertising-identifier component: Denied
// when the device limits ad tracking, Granted otherwise, kept in the preferences store whatever
// store holds the other types. The answer reaches a native proxy object by message, so it is
// handled on the main thread. One request at a time: waits and reads while one is pending share it.
class AndroidAdvertisingIdentifierStatusData : public IAdvertisingIdentifierStatusData {
public:
    static constexpr const char* CLASS_NAME = "com.vestra.advertisements.NativeAdvertisements";
    static constexpr const char* LISTENER_OBJECT = "VestraAdvertisingIdentifierListener";

    AndroidAdvertisingIdentifierStatusData() = default;
    AndroidAdvertisingIdentifierStatusData(const AndroidAdvertisingIdentifierStatusData&) = delete;
    AndroidAdvertisingIdentifierStatusData& operator=(const AndroidAdvertisingIdentifierStatusData&) = delete;

    void WaitForInitialization(std::function<void()> done) override;
    // The kept status; without one, asks the platform (unless a request is pending) and answers Unknown.
    ConsentStatus GetConsentStatus() override;
    // The device decides: only a warning.
    void SetConsentStatus(ConsentStatus status) override;

    bool RequestPending() const { return m_RequestPending; }

private:
    void SendRequest();
    void OnStatusReceived(const std::string& argument);
    // Ends the pending request: every wait completes.
    void FinishRequest();

    bool m_RequestPending = false;
    bool m_Unreachable = false;  // the platform component is missing: asking again would not help
    std::vector<std::function<void()>> m_Waits;
    ::Engine::Subscription m_Listening;
};

}  // namespace Vestra::Privacy
