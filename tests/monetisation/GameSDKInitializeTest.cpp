#include <gtest/gtest.h>

#include "monetisation/GameSDKInitialize.h"
#include "monetisation/MonetisationComponents.h"
#include "tests/platform/AnalyticsTestRuntime.h"

namespace {

using Platform::FacebookSdk;

class GameSDKInitializeTest : public testing::Test {
protected:
    GameSDKInitialize& Create() {
        return fx.Runtime().CreateGameObject("GameSDKInitialize").AddComponent<GameSDKInitialize>();
    }
    // Two events are counted apart: this one is the SDK's own activation, while ActivateEvents
    // counts the one GameSDKInitialize names itself.
    size_t Activations() { return fx.Store().Count(FacebookSdk::SERVICE, FacebookSdk::ACTIVATE_APP_EVENT); }
    size_t ActivateEvents() { return fx.Store().Count(FacebookSdk::SERVICE, GameSDKInitialize::ACTIVATE_APP_EVENT); }

    AnalyticsTestRuntime fx;
};

TEST_F(GameSDKInitializeTest, StartsBothServicesAndReportsActivationOnceInitialised) {
    fx.Start();
    GameSDKInitialize& sdk = Create();
    EXPECT_EQ(&sdk.GetGameObject().GetScene(), &fx.Runtime().Scenes().PersistentScene());
    // Initialisation does not finish inside Create, and nothing may be reported before the frame
    // that completes it.
    EXPECT_FALSE(fx.Analytics().IsInitialized());
    EXPECT_EQ(Activations(), 0u);
    fx.Runtime().Step();
    EXPECT_TRUE(fx.Analytics().IsInitialized());
    EXPECT_TRUE(fx.Social().IsInitialized());
    EXPECT_EQ(Activations(), 1u);
    EXPECT_EQ(ActivateEvents(), 1u);
}

TEST_F(GameSDKInitializeTest, AnAlreadyInitialisedSdkIsActivatedAtOnce) {
    fx.Start();
    // Initialised beforehand, so there is nothing to wait for and both events must be there
    // without a Step.
    fx.InitSocial();
    Create();
    EXPECT_EQ(Activations(), 1u);
    EXPECT_EQ(ActivateEvents(), 1u);
}

TEST_F(GameSDKInitializeTest, AFailedInitialisationIsLoggedAndRetriedOnResume) {
    fx.Start();
    fx.Social().SetInitFails(true);
    LogCapture log;
    Create();
    fx.Runtime().Step();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(fx.Store().Count(FacebookSdk::SERVICE), 0u);

    fx.Social().SetInitFails(false);
    fx.Runtime().SetApplicationPause(true);
    fx.Runtime().Step();
    EXPECT_FALSE(fx.Social().IsInitialized());  // no retry while paused
    fx.Runtime().SetApplicationPause(false);
    fx.Runtime().Step();
    EXPECT_TRUE(fx.Social().IsInitialized());
    EXPECT_EQ(Activations(), 1u);
    EXPECT_EQ(ActivateEvents(), 0u);  // resume reports activation only
}

TEST_F(GameSDKInitializeTest, EveryResumeReportsActivation) {
    fx.Start();
    Create();
    fx.Runtime().Step();
    for (int i = 0; i < 3; ++i) {
        fx.Runtime().SetApplicationPause(true);
        fx.Runtime().SetApplicationPause(false);
    }
    // One activation from start-up plus one for each of the three resumes gives 4, while the other
    // event stays at its single start-up report.
    EXPECT_EQ(Activations(), 4u);
    EXPECT_EQ(ActivateEvents(), 1u);
}

TEST_F(GameSDKInitializeTest, ShowingTheGameAgainRestoresTheTimeScaleOfBeforeTheCover) {
    struct Case {
        const char* what;
        float scale;
        std::vector<bool> shownSequence;
        std::vector<float> scales;  // after each step of the sequence
    };
    // Covering the game sets the scale to 0. In "covered twice" the second cover must not save
    // that 0 as the scale to return to, or 0.5 would be lost; "shown without a cover" must leave
    // the scale alone.
    const Case cases[] = {
        {"normal speed", 1.f, {false, true}, {0.f, 1.f}},
        {"slow motion", 0.25f, {false, true}, {0.f, 0.25f}},
        {"paused game stays paused", 0.f, {false, true}, {0.f, 0.f}},
        {"covered twice", 0.5f, {false, false, true}, {0.f, 0.f, 0.5f}},
        {"shown without a cover", 2.f, {true}, {2.f}},
        {"shown twice", 0.5f, {false, true, true}, {0.f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.Start();
        Create();
        fx.Runtime().Step();
        fx.Runtime().GetClock().SetTimeScale(c.scale);
        for (size_t i = 0; i < c.shownSequence.size(); ++i) {
            fx.Social().SetGameShown(c.shownSequence[i]);
            EXPECT_FLOAT_EQ(fx.Runtime().GetClock().TimeScale(), c.scales[i]) << "step " << i;
        }
    }
}

TEST_F(GameSDKInitializeTest, IsRegisteredForSceneFiles) {
    fx.Start();
    Tarvo::Tech::RegisterMonetisationComponents(fx.Runtime().Components());
    const auto* type = fx.Runtime().Components().Find("GameSDKInitialize");
    ASSERT_NE(type, nullptr);
    // Runs the registered factory as well, since a type can be found by name and still build the
    // wrong component.
    EXPECT_NE(dynamic_cast<GameSDKInitialize*>(type->create().get()), nullptr);
}

}  // namespace

namespace {

TEST_F(GameSDKInitializeTest, ACopyArrivingWithALaterSceneLeavesAndReportsNothing) {
    fx.Start();
    GameSDKInitialize& kept = Create();
    fx.Runtime().Step();
    Engine::Ref<GameSDKInitialize> copy(&Create());  // the game scene carries one too
    fx.Runtime().SetApplicationPause(true);
    fx.Runtime().SetApplicationPause(false);  // before the copy's object is gone
    fx.Runtime().Step();
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(kept.IsKeptInstance());
    EXPECT_EQ(Activations(), 2u);  // the launch and one resume
    EXPECT_EQ(ActivateEvents(), 1u);
}

}  // namespace
