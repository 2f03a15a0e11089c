/*
 * Checks that one runtime leaves nothing in the process for the next, although the game and SDK
 * code is reached through static events, instances and cached values. LeaveStateBehind fills that
 * state during a run, and ExpectCleanRun looks at it from the following run before a scene is
 * loaded. This is done once with two runtimes created by hand and once with a scenario's restart
 * step. The last test covers the error raised when a component needs a system that the engine was
 * set up without.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "core/Application.h"
#include "core/Performance.h"
#include "core/ThreadUtility.h"
#include "engine/core/Runtime.h"
#include "fixtures/TempDir.h"
#include "foundation/TarvoSDK.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "publisher_sdk/FirebaseManager.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "publisher_sdk/OrvexSDK.h"
#include "salon/EventDelegateManager.h"
#include "salon/GameManager.h"
#include "salon/PlayerController.h"
#include "salon/SalonChair.h"
#include "salon/StylistController.h"

namespace {

namespace fs = std::filesystem;
using Quillon::HyperCasual::FirebaseBinding;
using Quillon::HyperCasual::FirebaseRemoteConfig;
using Quillon::HyperCasual::OrvexSDK;
using Tarvo::Tech::GameManager;
using Tarvo::Tech::PlayerController;
using Tarvo::Tech::SalonChair;
using Tarvo::Tech::TarvoSDK;

const fs::path kContent = fs::path(SALON_SOURCE_DIR) / "content";

// What one run leaves behind in every kind of one-per-run state: subscribers it never drops,
// queued callbacks nobody drained, timers, cached values. Each callback counts into `heard`.
void LeaveStateBehind(Engine::Runtime& rt, int& heard) {
    // Detach gives up the handle, so the subscription does not end with this statement. The
    // callbacks hold `heard` by reference, so the caller must declare it ahead of the runs and
    // keep it until the last one is over.
    OrvexSDK::VideoSuccessEvent.Subscribe([&heard] { ++heard; }).Detach();
    OrvexSDK::BackFromBackgroundEvent.Subscribe([&heard] { ++heard; }).Detach();
    SalonChair::OnChairEmpty().Subscribe([&heard] { ++heard; }).Detach();
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent().Subscribe([&heard] { ++heard; }).Detach();
    // Started and never stopped, so that a leak would show as a nonzero execution count in
    // ExpectCleanRun.
    Vestra::Performance::StartExecution("left-running");
    Vestra::Engine::Application::SetPersistentDataPath("/left/behind");
    auto& firebase = rt.CreateGameObject(FirebaseManager::OBJECT_NAME).AddComponent<FirebaseManager>();
    firebase.AppInstanceIdReceived("first-run-id");
    firebase.FirebaseInstallationAuthTokenReceived("first-run-token");
    FirebaseManager::FirebaseAuthTokenReceived().Subscribe([&heard](const std::string&) { ++heard; }).Detach();
    // The callback is handed over from a second thread, and the join makes sure this has happened
    // before the function goes on.
    std::thread([&heard] { Vestra::ThreadUtility::ExecuteOnMainThread([&heard] { ++heard; }); }).join();
    rt.MainThread().Post([&heard] { ++heard; });
}

// A run that has not started its scene holds nothing of an earlier one.
void ExpectCleanRun() {
    // Call this between creating a runtime and loading its scene: once the salon is loaded, the
    // registry and the player exist and these checks no longer hold.
    EXPECT_EQ(TarvoSDK::ExistingInstance(), nullptr);
    EXPECT_EQ(PlayerController::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_FALSE(OrvexSDK::InitializationComplete());
    EXPECT_FALSE(OrvexSDK::WasDestroyed());
    EXPECT_FALSE(OrvexSDK::VideoSuccessEvent.HasSubscribers());
    EXPECT_FALSE(OrvexSDK::BackFromBackgroundEvent.HasSubscribers());
    EXPECT_FALSE(SalonChair::OnChairEmpty().HasSubscribers());
    EXPECT_FALSE(FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent().HasSubscribers());
    EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigFetched());
    EXPECT_EQ(Vestra::Performance::RegisteredExecutionCount(), 0u);
    EXPECT_EQ(Vestra::Engine::Application::PersistentDataPath(), "");
    // Expects no value at all, which is different from an empty id.
    EXPECT_EQ(FirebaseBinding::GetAppInstanceId(), std::nullopt);
    EXPECT_EQ(FirebaseManager::FirebaseInstallationAuthToken(), "");
    EXPECT_FALSE(FirebaseManager::FirebaseAuthTokenReceived().HasSubscribers());
}

// Returns null only when the engine cannot be created. If just the scene fails to load, the
// failure is recorded and the runtime is still returned, so callers check the objects they need.
std::unique_ptr<Engine::Runtime> StartSalon(const fs::path& data) {
    std::string error;
    auto rt = Salon::CreateEngine(Engine::RuntimeConfig{.dataDirectory = data, .contentDirectory = kContent}, error);
    EXPECT_TRUE(rt) << error;
    if (!rt) return nullptr;
    EXPECT_TRUE(rt->Scenes().LoadSceneNow("Salon", &error)) << error;
    rt->RunFrames(5);
    return rt;
}

TEST(RunIsolation, TwoRuntimesOneAfterTheOtherShareNoState) {
    Fixtures::TempDir data{"run-isolation"};
    int heard = 0;
    // The references live outside the block so that they can be asked after the first runtime is
    // destroyed; by then both must test false.
    Engine::Ref<TarvoSDK> firstRegistry;
    Engine::Ref<PlayerController> firstPlayer;
    {
        auto first = StartSalon(data.Path());
        ASSERT_TRUE(first);
        firstRegistry = Engine::Ref<TarvoSDK>(TarvoSDK::ExistingInstance());
        firstPlayer = Engine::Ref<PlayerController>(PlayerController::Instance());
        ASSERT_TRUE(firstRegistry);
        ASSERT_TRUE(firstPlayer);
        LeaveStateBehind(*first, heard);
        // Proves that the first run did hold per-run objects; with none, the clean state
        // afterwards would say little.
        EXPECT_GT(first->PerRunObjects().Count(), 0u);
    }
    EXPECT_FALSE(firstRegistry) << "the first run's objects went with it";
    EXPECT_FALSE(firstPlayer);

    std::string error;
    // Created directly and not through StartSalon, because ExpectCleanRun has to look before the
    // scene is loaded. The data folder is the same as in the first run.
    auto second = Salon::CreateEngine(Engine::RuntimeConfig{.dataDirectory = data.Path(), .contentDirectory = kContent}, error);
    ASSERT_TRUE(second) << error;
    ExpectCleanRun();
    ASSERT_TRUE(second->Scenes().LoadSceneNow("Salon", &error)) << error;
    second->RunFrames(5);
    // Pausing and resuming gives a leftover background subscriber a chance to be called, just as
    // the five frames do for leftover queued callbacks.
    second->SetApplicationPause(true);
    second->SetApplicationPause(false);
    EXPECT_EQ(heard, 0) << "no subscriber or queued callback of the first run was called";
    EXPECT_NE(TarvoSDK::ExistingInstance(), nullptr) << "the second run found its own registry";
    EXPECT_NE(PlayerController::Instance(), nullptr);
}

TEST(RunIsolation, AScenarioRestartStartsWithNothingOfTheRunBefore) {
    Fixtures::TempDir data{"run-isolation"};
    Salon::ScenarioConfig config;
    config.contentDirectory = kContent;
    config.dataDirectory = data.Path();
    std::string error;
    auto script = Salon::ScenarioScript::Parse(
        nlohmann::json::parse(R"({"seed": 2, "steps": [{"wait": 0.5}, {"restart": true}, {"wait": 0.5}]})"), error);
    ASSERT_TRUE(script) << error;
    int heard = 0;
    int sessions = 0;
    // Also runs for the first session, so it checks what earlier tests in the same process left
    // behind as well.
    config.onSession = [&](Engine::Runtime&) {
        ++sessions;
        ExpectCleanRun();
    };
    config.afterStep = [&](Engine::Runtime& rt, size_t step) {
        // Step 0 is the last one before the restart, so the state is left just ahead of the change
        // of runtime.
        if (step == 0) LeaveStateBehind(rt, heard);
    };
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(*script, config, trace);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(sessions, 2);
    EXPECT_EQ(heard, 0);
}

TEST(RunIsolation, AWorldWithoutASystemItsGameCodeNeedsFailsAtStartNamingBoth) {
    Salon::EngineSettings settings;
    settings.engine.tweens = false;
    settings.analytics = settings.nativePlugins = false;
    std::string error;
    auto rt = Salon::CreateEngine(Engine::RuntimeConfig{.contentDirectory = kContent}, error, settings);
    // Creating the engine must still succeed; the missing system is noticed only when the
    // component that needs it is added.
    ASSERT_TRUE(rt) << error;
    try {
        rt->CreateGameObject("Stylist").AddComponent<Tarvo::Tech::StylistController>();
        // Reached only if adding the component did not throw.
        ADD_FAILURE() << "a stylist woke without the tween system";
    } catch (const Engine::MissingSystemError& e) {
        EXPECT_NE(std::string(e.what()).find("StylistController"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Engine::TweenSystem"), std::string::npos) << e.what();
    }
}

}  // namespace
