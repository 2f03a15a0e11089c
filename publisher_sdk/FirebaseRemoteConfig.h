#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace Quillon::HyperCasual {

// The remote key/value parameters for this application, delivered by the native remote-configuration
// plug-in, which answers by messages to this object ("FirebaseRemoteConfig"). Main thread only.
// A read from the plug-in fills a fresh map and swaps it in whole; a read that fails (no list,
// an entry without a text key, a repeated key, text that is not JSON) keeps the old map and
// counts as a failed fetch, so listeners of the fetch events always hear an outcome.
class FirebaseRemoteConfig : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "FirebaseRemoteConfig";
    static constexpr const char* NATIVE_CLASS = "com.quillon.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig";
    static constexpr const char* ANDROID_UTILS_CLASS = "com.quillon.sdk.utils.AndroidUtils";
    static constexpr int MINIMUM_FETCH_INTERVAL = 3600;

    // Class-level operations.
    static void Initialize();
    static void TestMode();
    static void FetchFirebaseRemoteConfig();
    static std::string GetValueForKey(std::string_view key);
    static FirebaseRemoteConfig* Instance() {
        ClassState* s = State();
        return s ? s->instance.Get() : nullptr;
    }

    // The class-level flags and events belong to the running runtime: a restart starts clean.
    static bool FirebaseConfigInitialized() { return State() && State()->initialized; }
    static void SetFirebaseConfigInitialized(bool value) {
        if (ClassState* s = State()) s->initialized = value;
    }
    static bool FirebaseConfigReady() { return State() && State()->ready; }
    static bool FirebaseConfigFetched() { return State() && State()->fetched; }

    static Engine::Event<>& FirebaseRemoteConfigInitializedSuccessfulEvent() { return RunState().initializedSuccessful; }
    static Engine::Event<>& FirebaseRemoteConfigInitializedFailEvent() { return RunState().initializedFail; }
    static Engine::Event<>& FirebaseRemoteConfigFetchedSuccessfulEvent() { return RunState().fetchedSuccessful; }
    static Engine::Event<>& FirebaseRemoteConfigForceFetchedSuccessfulEvent() { return RunState().forceFetchedSuccessful; }
    static Engine::Event<>& FirebaseRemoteConfigFetchedFailEvent() { return RunState().fetchedFail; }

    void Awake() override;
    void OnDestroy() override;

    void FetchRemoteConfig() { _FetchRemoteConfig(); }
    void _Initialize(int minimumFetchInterval);
    void _FetchRemoteConfig();

    // Message handlers the plug-in calls by name.
    void OnInitializeSucceeded();
    void ConfigInitialized(const std::string& msg);
    void OnInitializeFailed();
    void ConfigLoadFailed(const std::string& msg);
    void OnFetchFailed();
    void OnFetchSucceeded();
    void OnForceFetchSucceeded();
    void ConfigJsonReceiver(const std::string& json);

    const std::map<std::string, std::string>& RemoteConfigs() const { return m_RemoteConfigs; }

    // Entries of a JSON array of {"key", "value"} objects, or of one JSON object; values as plain
    // text. nullopt, with the reason in `error`, for anything else or a repeated key.
    static std::optional<std::map<std::string, std::string>> ParseList(const std::string& text, std::string& error);
    static std::optional<std::map<std::string, std::string>> ParseObject(const std::string& text, std::string& error);

private:
    struct ClassState {
        bool initialized = false;
        bool ready = false;
        bool fetched = false;
        std::optional<bool> hmsOnly;
        Engine::Ref<FirebaseRemoteConfig> instance;
        Engine::Event<> initializedSuccessful, initializedFail, fetchedSuccessful, forceFetchedSuccessful, fetchedFail;
    };
    // The class-level fields of the running runtime (none when none runs).
    static ClassState* State() { return Engine::CurrentPerRun<ClassState>(); }
    static ClassState& RunState() { return Engine::RequireCurrentPerRun<ClassState>("FirebaseRemoteConfig"); }
    ClassState& OwnState() { return GetRuntime().PerRun<ClassState>(); }

    bool IsHmsOnly();
    // Reads the plug-in's list into a fresh map; false (old map kept) when it cannot.
    bool GetRemoteConfigData();
    void FetchSucceeded();
    void ForceFetchSucceeded();
    void FetchFailed();
    void Initialized();

    std::map<std::string, std::string> m_RemoteConfigs;
    int m_RemoteConfigJava = 0;  // platform bridge handle, 0 for none
};

}  // namespace Quillon::HyperCasual
