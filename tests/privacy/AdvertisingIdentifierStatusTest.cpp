/*
 * Checks how the consent service learns the advertising identifier's status from a simulated
 * Android device. The tests build a ConsentWorld whose options fix what the device answers, step
 * it forward, then read the status through the service's interface. Several also count the
 * requests that reached the device; the start itself makes the first one, so the expected counts
 * include it. The rest covers a status kept over a restart, masked logging, an absent platform
 * component and an answer that can't be parsed.
 */
#include <gtest/gtest.h>

#include "engine/services/StorageService.h"
#include "privacy/AndroidAdvertisingIdentifierStatusData.h"
#include "privacy/ConsentStatusController.h"
#include "tests/privacy/ConsentTestWorld.h"

namespace {

using namespace ConsentTest;
using Engine::LogLevel;
using Fixtures::LogCapture;

// A world that asks nothing by itself, so that each test decides when the identifier is read.
WorldOptions Quiet(Platform::AdvertisingIdSettings settings = {}) {
    WorldOptions options;
    // The row list is empty rather than left out: without a list the service asks for every type
    // that is still Unknown.
    options.node = Node("PreferencesConsentStatusData", nlohmann::json::array());
    options.advertisingId = settings;
    return options;
}

TEST(AdvertisingIdentifierStatus, TheDeviceSettingBecomesTheStatusAndIsAnnounced) {
    struct Case {
        const char* what;
        Platform::AdvertisingIdSettings settings;
        ConsentStatus expected;
        int changes;
    };
    const Case cases[] = {
        {"tracking allowed", {}, ConsentStatus::Granted, 1},
        {"tracking limited", {.limitAdTracking = true}, ConsentStatus::Denied, 1},
        {"from a worker thread", {.workerThread = true}, ConsentStatus::Granted, 1},
        {"after a delay", {.delaySeconds = 0.5}, ConsentStatus::Granted, 1},
        {"an error", {.error = "no play services"}, ConsentStatus::Unknown, 0},
    };
    for (const Case& c : cases) {
        ConsentWorld world(Quiet(c.settings));
        // The start's wait asked once already: a read while it is pending asks no more.
        world.Step(1);
        std::vector<ConsentState> heard;
        auto s = world.Interface()->ConsentStatusChanged.Subscribe(
            [&](ConsentType t, ConsentStatus st) { heard.push_back({t, st}); });
        EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown) << c.what;
        // An error announces nothing, so this condition can't come true for it; the short limit of
        // 0.2 spares that case the full 5. The steps that follow give a second, unwanted
        // announcement time to show up in the count.
        world.StepUntil([&] { return !heard.empty(); }, c.changes ? 5 : 0.2);
        world.Step(2);
        // After an error this read is itself the second request: the start asked once, the failure
        // ended that request, and the count of 2 checked below depends on this call.
        EXPECT_EQ(world.Interface()->GetConsentStatus(AD), c.expected) << c.what;
        EXPECT_EQ(heard.size(), size_t(c.changes)) << c.what;
        if (c.changes) {
            EXPECT_EQ(heard[0], (ConsentState{AD, c.expected})) << c.what;
        }
        EXPECT_EQ(world.Advertisements()->RequestCount(), c.changes ? 1u : 2u) << c.what;  // an error asks again on a read
    }
}

TEST(AdvertisingIdentifierStatus, AReadBeforeAnyAnswerAsksOnceAndAnswersUnknown) {
    Platform::AdvertisingIdSettings never;
    never.never = true;
    ConsentWorld world(Quiet(never));
    // Three reads before any step and one after ten must all share the start's request, which
    // stays pending because the device never answers.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown);
    world.Step(10);
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown);
    EXPECT_EQ(world.Advertisements()->RequestCount(), 1u);
}

TEST(AdvertisingIdentifierStatus, TwoWaitsShareOneRequestAndALaterWaitAsksAgain) {
    Platform::AdvertisingIdSettings delayed;
    delayed.delaySeconds = 0.2;
    ConsentWorld world(Quiet(delayed));
    // Lets the start's own request finish first. Were it still pending, the waits below would join
    // it and the count would stay at 1 instead of reaching 2.
    world.StepUntil([&] { return world.Advertisements()->RequestCount() == 1 && world.Interface()->GetConsentStatus(AD) != ConsentStatus::Unknown; });
    auto& controller = *world.Service()->Controller();
    int done = 0;
    controller.WaitForInitialization([&] { ++done; });
    controller.WaitForInitialization([&] { ++done; });
    EXPECT_EQ(world.Advertisements()->RequestCount(), 2u);
    world.Step(3);
    EXPECT_EQ(done, 0);  // still within the delay
    ASSERT_TRUE(world.StepUntil([&] { return done == 2; }));
    EXPECT_EQ(world.Advertisements()->RequestCount(), 2u);
}

TEST(AdvertisingIdentifierStatus, TheStatusIsKeptAcrossARestartAndSettingItOnlyWarns) {
    ConsentWorld world(Quiet());
    world.Step(3);
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Granted);
    LogCapture log;
    world.Interface()->SetConsentStatus(AD, ConsentStatus::Denied);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"You can't set advertising identifier consent status on Android. This "
                                            "action will have no effect!"}));
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Granted);

    Platform::AdvertisingIdSettings never;
    never.never = true;
    // The restarted device never answers, so Granted can only come from what the first run stored.
    world.Restart(Quiet(never));
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Granted);  // kept, without an answer
}

TEST(AdvertisingIdentifierStatus, TheIdentifierIsNeverLoggedInFull) {
    // Created ahead of the world so that lines logged during its start are searched too.
    LogCapture log;
    ConsentWorld world(Quiet());
    world.Step(3);
    const std::string id = world.Advertisements()->AdvertisingId();
    // Guards the cuts below: substr(32) throws on a text shorter than 32 characters, and with 36
    // it leaves the last 4, which are expected behind the asterisks.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_FALSE(log.All().find(id.substr(0, 8)) != std::string::npos) << log.All();
    EXPECT_TRUE(log.Has(LogLevel::Info, {"****" + id.substr(32)}));
}

TEST(AdvertisingIdentifierStatus, WithoutThePlatformComponentWaitsEndAndTheStatusStaysUnknown) {
    WorldOptions options = Quiet();
    options.advertisingStandIn = false;
    LogCapture log;
    ConsentWorld world(options);
    bool done = false;
    world.Service()->Controller()->WaitForInitialization([&] { done = true; });
    // No step was made since the wait began, so the callback must have run inside the call.
    EXPECT_TRUE(done);
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.All();  // said once, not on every read
}

TEST(AdvertisingIdentifierStatus, AMalformedAnswerIsWarnedAboutAndEndsTheWait) {
    ConsentWorld world(Quiet(Platform::AdvertisingIdSettings{.never = true}));
    bool done = false;
    world.Service()->Controller()->WaitForInitialization([&] { done = true; });
    LogCapture log;
    // The text is a JSON array without its closing bracket. The device is set never to answer, so
    // this message is what has to end the wait.
    world.Runtime().SendMessageToObject(Vestra::Privacy::AndroidAdvertisingIdentifierStatusData::LISTENER_OBJECT,
                                        "onAdvertisingIdentifierStatusReceived", "[1, 2");
    world.Step(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"could not determine the advertising identifier"}));
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown);
}

}  // namespace
