#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace Quillon::HyperCasual {

// Thin binding to the native analytics plug-in's static methods, through the running runtime's
// platform bridge. Calls without a runtime or bridge are dropped with a warning. Main thread only.
class FirebaseBinding {
public:
    static constexpr const char* NATIVE_CLASS = "com.quillon.sdk.firebase.core.Analytics";

    static void LogEvent(const std::string& name);
    // The parameters travel to the plug-in as one JSON object (its bundle).
    static void LogEvent(const std::string& name, const std::map<std::string, nlohmann::json>& parameters);
    // Once per installation, guarded by the preference "event_" + name + "_tracked".
    static void LogEventOnce(const std::string& name);
    static void SetConsent(bool consent);
    static void SetProperty(const std::string& name, const std::string& value);
    // The plug-in answers by a message to "FirebaseManager".
    static void RequestAppInstanceId();
    // The last id FirebaseManager received in this run (none before it arrives, and in a new run).
    static std::optional<std::string> GetAppInstanceId();
    static void RequestFirebaseInstallationAuthToken();
    static void ManualRegisterNotification() {}
    static void InitializeConfig() {}
    static void FetchConfig() {}

    static std::string TrackedKey(const std::string& name) { return "event_" + name + "_tracked"; }

private:
    static void Call(const char* method, std::vector<std::string> args = {});
};

}  // namespace Quillon::HyperCasual
