#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

struct RemoteConfigSettings {
    // Answers GET with one JSON object of parameters; empty: no remote service (offline).
    std::string address{};
    double timeoutSeconds = 10;
};

// Desktop stand-in for the native remote-configuration plug-in, registered with the platform
// bridge as an instance class. It answers by messages to the scene object "FirebaseRemoteConfig":
//   initialize(interval) -> "OnInitializeSucceeded"
//   fetch()              -> GET the address; a JSON object answer becomes the values, is saved as
//                           the last good answer and gives "OnFetchSucceeded". Otherwise (no
//                           address, transport error, non-2xx, not a JSON object) the values fall
//                           back on the last good answer (this run's, else the saved file), then on
//                           the content defaults, and it still answers "OnFetchSucceeded" as the
//                           device's cached values are usable; with nothing to fall back on,
//                           "OnFetchFailed". Within the minimum fetch interval of the last good
//                           answer no request is made.
//   getRemoteConfigs()   -> a JSON array of {"key", "value"} with every value as text
// Files: <data>/RemoteConfig/last_fetch.json, <content>/RemoteConfig/defaults.json.
// The answer arrives on an HTTP worker thread; messages are delivered on the main thread.
class NativeFirebaseRemoteConfig : public Engine::System {
public:
    static constexpr const char* CLASS_NAME = "com.quillon.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig";
    static constexpr const char* OBJECT_NAME = "FirebaseRemoteConfig";
    static constexpr const char* SAVED_FILE = "RemoteConfig/last_fetch.json";
    static constexpr const char* DEFAULTS_FILE = "RemoteConfig/defaults.json";

    // Registers itself with the runtime's platform bridge when there is one.
    explicit NativeFirebaseRemoteConfig(Engine::Runtime& runtime, RemoteConfigSettings settings = {});
    ~NativeFirebaseRemoteConfig() override;
    NativeFirebaseRemoteConfig(const NativeFirebaseRemoteConfig&) = delete;
    NativeFirebaseRemoteConfig& operator=(const NativeFirebaseRemoteConfig&) = delete;

    void SetSettings(RemoteConfigSettings settings);
    // Fetches answered so far (successful or not), for waiting in tests.
    size_t CompletedFetches() const;
    // The values getRemoteConfigs would give now, as text.
    std::map<std::string, std::string> Values() const;

    // A JSON object's entries as text (a JSON string without its quotes); nullopt for anything else.
    static std::optional<std::map<std::string, std::string>> ParseParameters(const std::string& text);

    struct Core;

private:
    std::shared_ptr<Core> m_Core;
};

}  // namespace Platform
