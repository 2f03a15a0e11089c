/*
 * Checks how injected finger events become phases, positions and callbacks, one frame at a time.
 * Injected events wait in the input system until rt.Step applies them, so a test injects, steps,
 * then looks at the finger or at the log of callbacks. An ended finger stays listed for one frame
 * and is gone after the next step.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/InputSystem.h"

namespace {

using namespace Engine;

// Member order matters: the subscriptions are declared last, so they are destroyed before the log
// and the runtime that their handlers use.
class InputTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{}};
    InputSystem& input = rt.AddSystem<InputSystem>();
    std::vector<std::string> log;
    Subscription down = input.OnFingerDown.Subscribe([this](const Finger& f) { Record("down", f); });
    Subscription set = input.OnFingerSet.Subscribe([this](const Finger& f) { Record("set", f); });
    Subscription up = input.OnFingerUp.Subscribe([this](const Finger& f) { Record("up", f); });

    void Record(const char* what, const Finger& f) { log.push_back(what + std::to_string(f.id)); }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    // The id must belong to a finger that is still listed, since FindFinger gives null for others.
    FingerPhase PhaseOf(int id) const { return input.FindFinger(id)->phase; }
};

TEST_F(InputTest, PhasesAcrossFrames) {
    input.InjectFingerDown(7, {10, 20});
    rt.Step();
    const double downAt = rt.GetClock().UnscaledTime();
    EXPECT_EQ(PhaseOf(7), FingerPhase::Began);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down7", "set7"}));

    rt.Step();
    EXPECT_EQ(PhaseOf(7), FingerPhase::Stationary);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"set7"});

    // Both moves fall in one frame and add up to a single delta, from (10, 20) to (30, 25).
    input.InjectFingerMove(7, {15, 20});
    input.InjectFingerMove(7, {30, 25});
    rt.Step();
    const Finger& moved = *input.FindFinger(7);
    EXPECT_EQ(moved.phase, FingerPhase::Moved);
    EXPECT_EQ(moved.delta, (Vector2{20, 5}));
    EXPECT_EQ(moved.startPosition, (Vector2{10, 20}));
    EXPECT_DOUBLE_EQ(moved.downTime, downAt);

    input.InjectFingerMove(7, {30, 25});  // no change of place is not a move
    rt.Step();
    EXPECT_EQ(PhaseOf(7), FingerPhase::Stationary);

    input.InjectFingerUp(7, {40, 25});
    // Drops the "set7" entries of the last two steps, so that the next check sees the release
    // frame alone.
    TakeLog();
    rt.Step();
    EXPECT_EQ(PhaseOf(7), FingerPhase::Ended);
    EXPECT_EQ(input.FindFinger(7)->position, (Vector2{40, 25}));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"up7"});

    rt.Step();
    EXPECT_TRUE(input.Fingers().empty());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InputTest, FingersAreIndependentAndEventsKeepTheirOrder) {
    input.InjectFingerDown(1, {0, 0});
    input.InjectFingerDown(2, {100, 0});
    rt.Step();
    // The release and the new press of finger 1 cannot share a frame, so the press waits. The move
    // of finger 2, though queued behind it, is not held up.
    input.InjectFingerUp(1, {0, 0});
    input.InjectFingerDown(1, {50, 50});  // the same id again: a new press next frame
    input.InjectFingerMove(2, {110, 0});
    rt.Step();
    EXPECT_EQ(PhaseOf(1), FingerPhase::Ended);
    EXPECT_EQ(PhaseOf(2), FingerPhase::Moved);
    rt.Step();
    EXPECT_EQ(PhaseOf(1), FingerPhase::Began);
    EXPECT_EQ(input.FindFinger(1)->startPosition, (Vector2{50, 50}));
    EXPECT_EQ(PhaseOf(2), FingerPhase::Stationary);

    input.InjectFingerUp(9, {0, 0});  // never went down
    input.InjectFingerMove(9, {0, 0});
    rt.Step();
    EXPECT_EQ(input.FindFinger(9), nullptr);
}

TEST_F(InputTest, HandlersInjectingLandInTheNextFrame) {
    // The release is injected while the press is being handled, yet the finger keeps its Began
    // frame and ends one step later.
    auto echo = input.OnFingerDown.Subscribe([this](const Finger& f) { input.InjectFingerUp(f.id, f.position); });
    input.InjectFingerDown(3, {1, 1});
    rt.Step();
    EXPECT_EQ(PhaseOf(3), FingerPhase::Began);
    rt.Step();
    EXPECT_EQ(PhaseOf(3), FingerPhase::Ended);
}

}  // namespace
