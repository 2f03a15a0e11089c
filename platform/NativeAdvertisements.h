#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

struct AdvertisingIdSettings {
    bool limitAdTracking = false;  // the device's "limit ad tracking" switch
    double delaySeconds = 0;       // real seconds between a request and its answer
    std::string error{};           // answered as the error text, with no identifier
    bool never = false;            // requests are never answered
    bool workerThread = false;     // the answer is sent from another thread, as a phone's service does
};

// Desktop stand-in for the phone's advertising-identifier component, registered with the platform
// bridge under CLASS_NAME:
//   getInstance()                           -> the handle of its one instance (as text)
//   setEngineProxyListener(objectName)      -> answers go to that native proxy object
//   determineAdvertisingInfo()              -> after the delay, "onAdvertisingIdentifierStatusReceived"
//                                              {"adId", "errorMessage", "isLimitTrackingEnabled"}
// The identifier is kept per installation in the data directory (zeros under limited tracking)
// and never logged in full. Delays run on the engine's real-time clock. Main thread, apart from
// the worker that sends an answer when asked to.
class NativeAdvertisements : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "com.vestra.advertisements.NativeAdvertisements";
    static constexpr const char* ANSWER_METHOD = "onAdvertisingIdentifierStatusReceived";
    static constexpr const char* ID_FILE = "advertising_id";
    static constexpr const char* LIMITED_ID = "00000000-0000-0000-0000-000000000000";

    explicit NativeAdvertisements(Engine::Runtime& runtime, AdvertisingIdSettings settings = {});
    ~NativeAdvertisements() override;
    NativeAdvertisements(const NativeAdvertisements&) = delete;
    NativeAdvertisements& operator=(const NativeAdvertisements&) = delete;

    void SetSettings(AdvertisingIdSettings settings);
    // The installation's identifier, made and kept on first use.
    std::string AdvertisingId();
    size_t RequestCount() const;

    void OnUpdate(Engine::Runtime& runtime) override;

    struct Shared;

private:
    void Answer(const std::string& listener);

    Engine::Runtime& m_Runtime;
    std::shared_ptr<Shared> m_Shared;
    std::vector<std::thread> m_Senders;
};

}  // namespace Platform
