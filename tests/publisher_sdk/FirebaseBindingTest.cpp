/*
 * Checks the static Firebase binding against a real runtime whose native methods are replaced by
 * recorders. The binding is given no runtime, so the fixture only has to keep one alive while
 * calls are made. Preferences live in a temporary directory that outlasts a runtime, which lets a
 * test restart the runtime and see what was remembered.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/StorageService.h"
#include "publisher_sdk/FirebaseBinding.h"

using Quillon::HyperCasual::FirebaseBinding;

namespace {

// Runs on a fresh data directory; every call into the analytics class is recorded as "method arg arg...".
class FirebaseBindingTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "binding-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the mutable string; the result becomes the
        // directory's path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        Start();
    }
    // The runtime goes first, so nothing is still using the directory when it is removed. The
    // error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        m_Runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    // Also serves as a restart. The explicit reset destroys the old runtime before the new one
    // opens the same directory; assignment alone would overlap them. m_Calls is kept, so it spans
    // restarts.
    void Start() {
        m_Runtime.reset();
        m_Runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeConfig{.dataDirectory = m_Dir});
        m_Runtime->AddSystem<Engine::StorageService>(*m_Runtime);
        auto& bridge = m_Runtime->AddSystem<Engine::PlatformBridge>(*m_Runtime);
        for (const char* method : {"logEvent", "setConsent", "setUserProperty", "getAppInstanceId",
                                   "getFirebaseInstallationAuthToken"})
            bridge.RegisterStatic(FirebaseBinding::NATIVE_CLASS, method, [this, method](const Engine::PlatformArgs& args) {
                std::string call = method;
                for (const auto& a : args) call += " " + a;
                m_Calls.push_back(call);
                return std::string();
            });
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    std::vector<std::string> m_Calls;
};

TEST_F(FirebaseBindingTest, OperationsReachTheNativeMethods) {
    FirebaseBinding::LogEvent("level_start");
    FirebaseBinding::LogEvent("ad", {{"placement", "RV_Upgrade_CASHIER"}, {"count", 3}});
    FirebaseBinding::SetConsent(true);
    FirebaseBinding::SetConsent(false);
    FirebaseBinding::SetProperty("ad_network", "organic");
    FirebaseBinding::RequestAppInstanceId();
    FirebaseBinding::RequestFirebaseInstallationAuthToken();
    FirebaseBinding::ManualRegisterNotification();
    FirebaseBinding::InitializeConfig();
    FirebaseBinding::FetchConfig();
    // Ten calls leave seven records: the notification and config calls reach none of the recorded
    // methods. Parameters arrive as one JSON text with sorted keys, so count precedes placement
    // although it was passed second.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{
                           "logEvent level_start",
                           R"(logEvent ad {"count":3,"placement":"RV_Upgrade_CASHIER"})",
                           "setConsent true",
                           "setConsent false",
                           "setUserProperty ad_network organic",
                           "getAppInstanceId",
                           "getFirebaseInstallationAuthToken",
                       }));
    EXPECT_EQ(FirebaseBinding::GetAppInstanceId(), std::nullopt);
}

TEST_F(FirebaseBindingTest, LogEventOnceLogsOncePerInstallation) {
    FirebaseBinding::LogEventOnce("no_tablet");
    FirebaseBinding::LogEventOnce("no_tablet");
    FirebaseBinding::LogEventOnce("other");
    Start();  // a restart keeps the guard
    FirebaseBinding::LogEventOnce("no_tablet");
    // Four calls give two events, because the guard is kept per event name and survives the
    // restart.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"logEvent no_tablet", "logEvent other"}));
    EXPECT_EQ(m_Runtime->GetSystem<Engine::StorageService>()->GetPreferences().GetInt("event_no_tablet_tracked"), 1);
}

TEST_F(FirebaseBindingTest, ANonZeroGuardSuppressesTheEvent) {
    auto& prefs = m_Runtime->GetSystem<Engine::StorageService>()->GetPreferences();
    // Uses 7 where the binding itself writes 1, so a check for exactly 1 would fail here.
    prefs.SetInt(FirebaseBinding::TrackedKey("no_tablet"), 7);
    FirebaseBinding::LogEventOnce("no_tablet");
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(FirebaseBindingTest, CallsWithoutABridgeAreDropped) {
    m_Runtime.reset();
    // A bare runtime has neither bridge nor storage, so LogEventOnce must also cope without
    // preferences for its guard.
    m_Runtime = std::make_unique<Engine::Runtime>();
    EXPECT_NO_THROW(FirebaseBinding::LogEvent("level_start"));
    EXPECT_NO_THROW(FirebaseBinding::LogEventOnce("no_tablet"));
}

}  // namespace
