/*
 * Checks when coroutines started on a component resume and what ends them. Each test builds its
 * own Runtime, starts routines on a Host component and then advances the frames by hand. The
 * routines report through the host's log or a tick counter, which the tests compare with the
 * expected order or number of resumes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;

    Routine Wait(float gameSeconds, std::string tag) {
        co_await WaitForSeconds{gameSeconds};
        log.push_back(tag);
    }
    Routine WaitReal(float seconds, std::string tag) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back(tag);
    }
    Routine Sequence() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await Wait(0.5f, "child done");
        log.push_back("after child");
        co_await WaitForEndOfFrame{};
        log.push_back("end of frame");
    }
    // The counter belongs to the test, not the component, so it can still be read after the host
    // is destroyed.
    Routine Forever(int* ticks) {
        while (true) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
};

}  // namespace

TEST(Routine, GameTimeWaitsStopAtTimeScaleZeroRealTimeOnesGoOn) {
    Runtime rt;
    auto& h = rt.CreateGameObject("h").AddComponent<Host>();
    h.StartRoutine(h.Wait(1.f, "game"));
    h.StartRoutine(h.WaitReal(1.f, "real"));
    rt.GetClock().SetTimeScale(0);
    rt.RunSeconds(2.0);
    EXPECT_EQ(h.log, (std::vector<std::string>{"real"}));
    rt.GetClock().SetTimeScale(1);
    // None of the 1 s game wait elapsed at scale 0, so all of it is still due; the extra 0.1 s is
    // margin.
    rt.RunSeconds(1.1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routine, WaitsNestAndResumeInTheirPhase) {
    Runtime rt;
    auto& h = rt.CreateGameObject("h").AddComponent<Host>();
    h.StartRoutine(h.Sequence());
    EXPECT_EQ(h.log, (std::vector<std::string>{"begin"}));  // runs to its first wait at once
    rt.Step();
    EXPECT_EQ(h.log.back(), "next frame");
    rt.RunSeconds(0.55);
    EXPECT_EQ(h.log, (std::vector<std::string>{"begin", "next frame", "child done", "after child", "end of frame"}));
}

TEST(Routine, StopsWhenOwnerIsDisabledOrDestroyed) {
    Runtime rt;
    GameObject& a = rt.CreateGameObject("a");
    GameObject& b = rt.CreateGameObject("b");
    auto& ha = a.AddComponent<Host>();
    auto& hb = b.AddComponent<Host>();
    int ta = 0, tb = 0;
    ha.StartRoutine(ha.Forever(&ta));
    hb.StartRoutine(hb.Forever(&tb));
    // Starting a routine gives the first tick and three frames add three, so both counters stand
    // at 4 here.
    rt.RunFrames(3);
    a.SetActive(false);
    rt.Destroy(b);
    rt.RunFrames(3);
    EXPECT_EQ(ta, 4);
    EXPECT_EQ(tb, 5);  // b runs until the end of the frame it was destroyed in
    a.SetActive(true);
    rt.RunFrames(3);
    EXPECT_EQ(ta, 4);  // re-enabling does not resurrect a stopped routine
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST(Routine, StopByHandleAndConditionWaits) {
    Runtime rt;
    auto& h = rt.CreateGameObject("h").AddComponent<Host>();
    int ticks = 0;
    RoutineHandle handle = h.StartRoutine(h.Forever(&ticks));
    rt.RunFrames(2);
    h.StopRoutine(handle);
    rt.RunFrames(2);
    // One tick at the start and one for each of two frames give 3; the frames after the stop add
    // none.
    EXPECT_EQ(ticks, 3);

    bool open = false;
    // The coroutine reaches its captures through the closure, so the closure must outlive it: keep
    // it a named local, not a temporary.
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[&] { return open; }};
        h.log.push_back("opened");
    };
    h.StartRoutine(gate());
    rt.RunFrames(5);
    EXPECT_TRUE(h.log.empty());
    open = true;
    rt.Step();
    EXPECT_EQ(h.log, (std::vector<std::string>{"opened"}));
}
