#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

struct AnalyticsUploadSettings {
    // Takes a POST of {"events": [...]} and answers 2xx once it has them; empty: keep events local.
    std::string collectorAddress{};
    size_t batchSize = 100;
    double intervalSeconds = 30;  // real time between upload attempts
    double timeoutSeconds = 10;
    // When the plug-in answers getAppInstanceId / getFirebaseInstallationAuthToken: after this
    // many seconds of the engine's real time (0: at once), or never.
    double instanceIdDelaySeconds = 0;
    bool instanceIdNever = false;
    double tokenDelaySeconds = 0;
    bool tokenNever = false;
};

// Desktop stand-in for the native analytics plug-in's static methods, registered with the
// platform bridge. Events and user properties go to the local AnalyticsStore as service "firebase":
//   logEvent(name[, bundle JSON])     -> event `name` with the bundle as parameters
//   setUserProperty(name, value)      -> event "user_property" {"name", "value"}
//   setConsent("true"|"false")        -> while false, events and properties are dropped
//   getAppInstanceId()                -> "AppInstanceIdReceived" to "FirebaseManager" (kept in the data directory)
//   getFirebaseInstallationAuthToken()-> "FirebaseInstallationAuthTokenReceived" to "FirebaseManager"
// The two answers come at once, after their configured delay, or never; each request and answer
// is a trace line.
// With a collector address, stored events not yet uploaded are POSTed in batches from a worker
// thread and marked uploaded in the store once the collector accepts them, so unsent events
// survive restarts. Main thread only, apart from the transfer itself.
class NativeFirebaseAnalytics : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "com.quillon.sdk.firebase.core.Analytics";
    static constexpr const char* SERVICE = "firebase";
    static constexpr const char* RECEIVER = "FirebaseManager";
    static constexpr const char* INSTANCE_ID_FILE = "firebase_app_instance_id";
    static constexpr size_t INSTANCE_ID_LENGTH = 32;  // hexadecimal digits

    explicit NativeFirebaseAnalytics(Engine::Runtime& runtime, AnalyticsUploadSettings settings = {});
    ~NativeFirebaseAnalytics() override;
    NativeFirebaseAnalytics(const NativeFirebaseAnalytics&) = delete;
    NativeFirebaseAnalytics& operator=(const NativeFirebaseAnalytics&) = delete;

    void SetSettings(AnalyticsUploadSettings settings);
    bool HasConsent() const;
    bool UploadInFlight() const { return m_Upload.joinable(); }

    void OnUpdate(Engine::Runtime& runtime) override;

    struct Core;

private:
    void FinishUpload();
    void StartUpload();

    std::shared_ptr<Core> m_Core;
    AnalyticsUploadSettings m_Settings;
    std::optional<double> m_LastAttempt;  // the engine's real time of the last upload attempt
    std::vector<int64_t> m_Sending;
    std::atomic<bool> m_UploadDone{false};
    std::atomic<long> m_UploadStatus{0};  // HTTP status, 0 for a transport failure
    std::string m_UploadError;            // written by the worker before m_UploadDone
    std::thread m_Upload;
};

}  // namespace Platform
