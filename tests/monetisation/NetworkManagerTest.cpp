/*
 * Checks the no-network popup on a stepped runtime: the tests switch reachability, run frames,
 * then read the popup object, the manager's fields, the clock and the journal. Showing the popup
 * sets the time scale to 0 and starts one check routine, and closing it undoes both. Game time
 * therefore has to stand still while real time drives the button's wiggle and the periodic check.
 * The popup can go through a retry press, the check routine or a direct close.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TestEngine.h"
#include "monetisation/NetworkManager.h"
#include "platform/NetworkReachability.h"

namespace {

using Tarvo::Tech::NetworkManager;

// A manager with its popup and retry button, on a runtime whose reachability the test sets; the
// game runs at time scale 1 until the popup shows.
class NetworkManagerTest : public testing::Test {
protected:
    // Wires everything while the object is inactive, because activation already acts on the
    // fields; Init comes last, once the popup and the button are linked. Retry is created under
    // the popup, which starts hidden.
    NetworkManagerTest() {
        m_Runtime = Fixtures::BuildRuntime({});
        Engine::Runtime& rt = *m_Runtime;
        m_Network = &rt.AddSystem<Platform::NetworkReachability>();
        m_Journal = &rt.AddSystem<Engine::EventJournal>(rt);
        Engine::GameObject& object = rt.CreateGameObject("NetworkManager");
        object.SetActive(false);  // fields are in place before it wakes, as a template sets them
        m_Popup = &rt.CreateGameObject("Popup", &object);
        m_Popup->SetActive(false);
        m_Retry = &rt.CreateGameObject("Retry", m_Popup).AddComponent<Engine::Button>();
        m_Manager = &object.AddComponent<NetworkManager>();
        m_Manager->m_Popup = *m_Popup;
        m_Manager->m_RetryButton = *m_Retry;
        object.SetActive(true);
        m_Manager->Init();
    }

    Engine::Clock& Clock() { return m_Runtime->GetClock(); }
    // Steps frames for `seconds` of real time.
    void RunFor(double seconds) {
        // The 1e-9 absorbs rounding in the summed frame times; without it a clock that lands a
        // hair under the target would step one frame too many.
        const double end = Clock().UnscaledTime() + seconds - 1e-9;
        while (Clock().UnscaledTime() < end) m_Runtime->Step();
    }
    float RetryAngle() { return m_Retry->GetGameObject().GetTransform().LocalEulerAngles().z; }

    std::unique_ptr<Engine::Runtime> m_Runtime;
    Platform::NetworkReachability* m_Network = nullptr;
    Engine::EventJournal* m_Journal = nullptr;
    Engine::GameObject* m_Popup = nullptr;
    Engine::Button* m_Retry = nullptr;
    NetworkManager* m_Manager = nullptr;
};

TEST_F(NetworkManagerTest, RetryAtTimeScaleZeroKeepsThePopupOfflineAndClosesItOnline) {
    struct Case {
        const char* name;
        bool reachable;
        bool shownAfter;
        float timeScaleAfter;
    };
    // Both passes share one manager, so the offline pass has to be closed at the end of the loop
    // before the online pass can show the popup afresh.
    for (const Case& c : {Case{"offline", false, true, 0}, Case{"online", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        m_Network->SetReachable(false);
        m_Manager->ShowNoNetworkPopup();
        ASSERT_EQ(Clock().TimeScale(), 0);
        m_Runtime->Step();
        m_Network->SetReachable(c.reachable);
        m_Retry->Press();
        // The wiggle plays on real time while the game stands still, and comes back to rest.
        float widest = 0;
        const double gameTime = Clock().Time();
        for (int frame = 0; frame < 40; ++frame) {
            m_Runtime->Step();
            // A small negative turn may be reported as nearly 360, so remainder folds the angle
            // into -180 to 180 first: 350 becomes -10 and counts as a swing of 10.
            widest = std::max(widest, std::abs(std::remainder(RetryAngle(), 360.f)));
        }
        EXPECT_GT(widest, 3) << "the retry button did not wiggle";
        EXPECT_LE(widest, 15.5f);
        EXPECT_NEAR(std::remainder(RetryAngle(), 360.f), 0, 0.01);
        EXPECT_EQ(m_Manager->IsPopupShown(), c.shownAfter);
        EXPECT_EQ(m_Popup->ActiveSelf(), c.shownAfter);
        // The handle is tested as a bool: set while the check routine is still wanted, empty once
        // the popup has closed.
        EXPECT_EQ(bool(m_Manager->m_NetworkCheckCron), c.shownAfter);
        EXPECT_EQ(m_Manager->m_IsConnected, c.reachable);
        EXPECT_EQ(Clock().TimeScale(), c.timeScaleAfter);
        if (c.shownAfter) {
            // Exact equality works because a time scale of 0 adds nothing to game time, however
            // many frames pass.
            EXPECT_EQ(Clock().Time(), gameTime) << "game time ran behind the popup";
        }
        // Resets the offline pass; after the online pass the popup is already closed and this is a
        // close while hidden.
        m_Manager->CloseNoNetworkPopup();
    }
}

TEST_F(NetworkManagerTest, TheCheckRoutineClosesThePopupOnRealTimeOnceTheNetworkIsBack) {
    m_Network->SetReachable(false);
    m_Manager->ShowNoNetworkPopup();
    const double gameTime = Clock().Time();
    RunFor(10);
    EXPECT_TRUE(m_Manager->IsPopupShown());
    EXPECT_FALSE(m_Manager->m_IsConnected);
    EXPECT_EQ(Clock().Time(), gameTime);

    m_Network->SetReachable(true);
    // One whole interval plus a margin of 0.1 seconds has to contain a check, wherever in its
    // cycle the routine stood when the network came back.
    RunFor(m_Manager->m_NetworkCheckInterval + 0.1);
    EXPECT_FALSE(m_Manager->IsPopupShown());
    EXPECT_FALSE(m_Popup->ActiveSelf());
    EXPECT_FALSE(m_Manager->m_NetworkCheckCron);
    // An empty handle alone could hide a routine that still runs, so the runtime's own count has
    // to drop to zero as well.
    EXPECT_EQ(m_Runtime->Routines().Count(), 0u);
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_EQ(m_Journal->Count("network_popup_shown"), 1);
    EXPECT_EQ(m_Journal->Count("network_popup_closed"), 1);
    RunFor(1);
    EXPECT_GT(Clock().Time(), gameTime);
}

TEST_F(NetworkManagerTest, ASecondShowStartsNoSecondRoutine) {
    m_Network->SetReachable(false);
    m_Manager->ShowNoNetworkPopup();
    const Engine::RoutineHandle first = m_Manager->m_NetworkCheckCron;
    // Taken after the first show, so the later comparisons need no assumption about how many
    // routines one popup uses.
    const size_t routines = m_Runtime->Routines().Count();
    ASSERT_TRUE(first);
    m_Manager->ShowNoNetworkPopup();
    EXPECT_EQ(m_Manager->m_NetworkCheckCron, first);
    EXPECT_EQ(m_Runtime->Routines().Count(), routines);
    EXPECT_EQ(m_Journal->Count("network_popup_shown"), 1);
    // Shown again after a close, it has one routine again.
    m_Manager->CloseNoNetworkPopup();
    m_Manager->ShowNoNetworkPopup();
    EXPECT_EQ(m_Runtime->Routines().Count(), routines);
}

TEST_F(NetworkManagerTest, ACloseWhileHiddenLeavesTheTimeScaleAlone) {
    // A value other than 1 is needed here: a close that restored 1 without asking whether the
    // popup was up would then be noticed.
    Clock().SetTimeScale(0.4f);  // slow motion of the salon
    m_Manager->CloseNoNetworkPopup();
    EXPECT_EQ(Clock().TimeScale(), 0.4f);
    EXPECT_EQ(m_Journal->Count("network_popup_closed"), 0);
}

TEST(NetworkManagerInterval, ANonPositiveOrNonFiniteIntervalTakesTheDefaultWithAWarning) {
    // NaN compares false with every number, so a plain test for <= 0 misses it, and infinity is
    // positive but would never let a check come due.
    for (float interval : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(interval);
        Fixtures::LogCapture log;
        auto runtime = Fixtures::BuildRuntime({});
        runtime->AddSystem<Platform::NetworkReachability>();
        Engine::GameObject& object = runtime->CreateGameObject("NetworkManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<NetworkManager>();
        manager.m_NetworkCheckInterval = interval;
        // Activation is the only step between setting the field and reading the default back, so
        // the correction happens on waking, without Init.
        object.SetActive(true);
        EXPECT_EQ(manager.m_NetworkCheckInterval, NetworkManager::DEFAULT_CHECK_INTERVAL);
        EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"m_NetworkCheckInterval"}));
    }
}

}  // namespace
