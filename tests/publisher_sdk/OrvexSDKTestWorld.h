/*
 * Builds the environment the SDK tests run in: temporary data and content folders, a runtime with
 * storage and a platform bridge, and a service registry. The constructor writes the local
 * configuration first and then starts the runtime, since the SDK reads that file from the content
 * folder. Analytics calls that reach the bridge are parsed and kept in a list guarded by a mutex,
 * from which tests take copies.
 */
#pragma once
#include "fixtures/TestEngine.h"
#include "fixtures/StepUntil.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Core.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/StorageService.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "publisher_sdk/OrvexSDK.h"
#include "tests/fixtures/LogCapture.h"
#include "tests/fixtures/TempDir.h"

namespace SdkTest {

// One analytics call as the native plug-in received it.
struct SentEvent {
    std::string name;
    nlohmann::json parameters;  // null without parameters
};

// A runtime with storage, the platform bridge (analytics plug-in recorded) and the service
// registry, over a content folder holding the SDK's local configuration.
class SdkWorld {
public:
    static constexpr const char* kConfigPath = "resources/Android/AndroidConfiguration.xml";

    // The default is a valid but empty dictionary. Passing empty text writes no file at all, which
    // is how a test gets a missing configuration.
    explicit SdkWorld(const std::string& configuration = Plist({})) {
        if (!configuration.empty()) m_Content.Write(kConfigPath, configuration);
        Start();
    }
    ~SdkWorld() {
        // The runtime goes first, while the mutex and event list still exist. Members are
        // destroyed in reverse order, so otherwise an event sent during shutdown would reach a
        // handler whose list is already gone.
        m_Runtime.reset();
    }

    // A property list dictionary of string values.
    static std::string Plist(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        // Keys and values are inserted unescaped, so they must not contain XML markup characters
        // such as & or <.
        for (auto& [k, v] : entries) out += "  <key>" + k + "</key>\n  <string>" + v + "</string>\n";
        return out + "</dict>\n</plist>\n";
    }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    // Belongs to the current runtime. After Restart, fetch the reference again and repeat handler
    // registrations and service installs.
    Engine::PlatformBridge& Bridge() { return *m_Bridge; }
    Vestra::Core& Core() { return *m_Core; }
    Engine::Preferences& Prefs() { return m_Runtime->GetSystem<Engine::StorageService>()->GetPreferences(); }
    const Fixtures::TempDir& Content() const { return m_Content; }

    std::vector<SentEvent> Events() const {
        std::lock_guard lock(m_Mutex);
        return m_Events;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (auto& e : Events()) names.push_back(e.name);
        return names;
    }
    void ClearEvents() {
        std::lock_guard lock(m_Mutex);
        m_Events.clear();
    }

    // A restart: the same data and content folders, a new runtime and fresh class-level state.
    void Restart() {
        // The old runtime must be gone before the new one opens the same folders. Recorded events
        // are kept across a restart; use ClearEvents to drop them.
        m_Runtime.reset();
        Start();
    }

    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return Fixtures::StepUntil(*m_Runtime, done, seconds);
    }

    // Delivers remote values as the plug-in would, through a "FirebaseRemoteConfig" object.
    void DeliverRemote(const std::string& json) {
        using Quillon::HyperCasual::FirebaseRemoteConfig;
        // Creates the object on first use, and later deliveries reuse it. The receiver is called
        // directly, so the values can be read without stepping a frame.
        if (!FirebaseRemoteConfig::Instance())
            m_Runtime->CreateGameObject(FirebaseRemoteConfig::OBJECT_NAME).AddComponent<FirebaseRemoteConfig>();
        FirebaseRemoteConfig::Instance()->ConfigJsonReceiver(json);
    }

private:
    void Start() {
        // Saves and the platform bridge (the analytics plug-in recorded), then the service registry.
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        settings.platformBridge = true;
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = m_Data.Path(), .contentDirectory = m_Content.Path()}, settings);
        m_Bridge = m_Runtime->GetSystem<Engine::PlatformBridge>();
        m_Core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
        m_Bridge->RegisterStatic(Quillon::HyperCasual::FirebaseBinding::NATIVE_CLASS, "logEvent",
                                 [this](const Engine::PlatformArgs& args) {
                                     SentEvent e{args.empty() ? "" : args[0], nullptr};
                                     // Parsing happens before the lock is taken, and malformed
                                     // JSON throws out of the handler instead of being recorded.
                                     if (args.size() > 1) e.parameters = nlohmann::json::parse(args[1]);
                                     std::lock_guard lock(m_Mutex);
                                     m_Events.push_back(std::move(e));
                                     return std::string();
                                 });
    }

    // Both folders are declared before the runtime, so they outlive it.
    Fixtures::TempDir m_Data{"sdk-data"};
    Fixtures::TempDir m_Content{"sdk-content"};
    std::unique_ptr<Engine::Runtime> m_Runtime;
    // Owned by the runtime and set again on each start, like the registry pointer below.
    Engine::PlatformBridge* m_Bridge = nullptr;
    Vestra::Core* m_Core = nullptr;
    mutable std::mutex m_Mutex;
    std::vector<SentEvent> m_Events;
};

}  // namespace SdkTest
