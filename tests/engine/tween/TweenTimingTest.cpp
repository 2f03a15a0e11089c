/*
 * Checks when tweens start, repeat, pause and end, and what value they hold at each point. A test
 * starts tweens, advances the clock with Seconds, then reads the position through X and the state
 * through the Tween handle. Stopping one kFrame short of the end shows that a tween does not
 * finish early. Linear easing is set where a value is read midway, so it can be worked out by
 * hand.
 */
#include "TweenFixture.h"

using namespace Engine;
using namespace TweenTest;

class TweenTiming : public TweenFixture {};

TEST_F(TweenTiming, DelayWaitsAndTheStartIsReadWhenItEnds) {
    GameObject& g = Make({0, 0, 0});
    Tween t = Tweens::MoveX(g.GetTransform(), 5, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.25);
    g.GetTransform().SetPosition({1, 0, 0});  // moved while the tween waits
    Seconds(0.25);
    EXPECT_EQ(X(g), 1);
    // The start is read as 1 when the delay ends, so halfway is 1 + (5 - 1) / 2 = 3. A start read
    // at creation would give 2.5.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(X(g), 3);
    Seconds(0.5 - kFrame);
    EXPECT_TRUE(t.IsActive());
    Seconds(kFrame);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(X(g), 5);
}

TEST_F(TweenTiming, LoopsEndWhereTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float xAt1_25, end;
    };
    // At 1.25 s the second loop is a quarter done: Restart is at 1, Yoyo is coming back at 4 - 1 =
    // 3. Two Yoyo loops end at the start, three at the target.
    const Case cases[] = {
        {2, LoopType::Restart, 1, 4},
        {2, LoopType::Yoyo, 3, 0},
        {3, LoopType::Yoyo, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        GameObject& g = Make();
        int steps = 0, completes = 0;
        Tween t = Tweens::MoveX(g.GetTransform(), 4, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        Seconds(1.25);
        EXPECT_FLOAT_EQ(X(g), c.xAt1_25);
        Seconds(c.loops - 1.25 - kFrame);
        EXPECT_TRUE(t.IsActive());
        Seconds(kFrame);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(X(g), c.end);
        // The last loop counts as a step too, while completion is reported once for the whole
        // tween.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTiming, InfiniteLoopsRunUntilKilled) {
    GameObject& g = Make();
    int completes = 0;
    Tween t = Tweens::MoveX(g.GetTransform(), 4, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completes; });
    // Ten loops have passed, so the eleventh runs forward and is half done at 2. A backward loop
    // would next read 1, not 3.
    Seconds(10.5);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(X(g), 2);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(X(g), 3);
    t.Complete();  // no end to jump to
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTiming, RelativeAndFromTakeTheCurrentValueAsBase) {
    GameObject& a = Make({1, 0, 0});
    Tweens::MoveX(a.GetTransform(), 3, 1).SetRelative();
    GameObject& b = Make({1, 0, 0});
    Tweens::MoveX(b.GetTransform(), 6, 1).From();
    EXPECT_EQ(X(b), 6) << "From shows its start at once";
    GameObject& c = Make({1, 0, 0});
    // The offset is added to the current 1, so the tween starts at 3 and runs back to 1.
    Tweens::MoveX(c.GetTransform(), 2, 1).SetRelative().From();
    EXPECT_EQ(X(c), 3);
    Seconds(1);
    EXPECT_EQ(X(a), 4);
    EXPECT_EQ(X(b), 1);
    EXPECT_EQ(X(c), 1);
}

TEST_F(TweenTiming, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    GameObject& g = Make();
    GameObject& r = Make();
    Tween game = Tweens::MoveX(g.GetTransform(), 4, 1);
    Tween real = Tweens::MoveX(r.GetTransform(), 4, 1).SetRealTime();
    int gameCalls = 0, realCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++gameCalls; });
    Tweens::DelayedCall(0.5f, [&] { ++realCalls; }).SetRealTime();
    rt.GetClock().SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(X(g), 0);
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(X(r), 4);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(realCalls, 1);
    // Seconds counts unscaled time, so 0.5 s at scale 2 gives the waiting tween its full second.
    rt.GetClock().SetTimeScale(2);
    Seconds(0.5);
    EXPECT_EQ(X(g), 4);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTiming, PausedTweensHoldTheirValueAndResume) {
    GameObject& g = Make();
    int updates = 0;
    Tween t = Tweens::MoveX(g.GetTransform(), 4, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Seconds(0.5);
    EXPECT_EQ(updates, 4);
    t.Pause();
    Seconds(2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(X(g), 2);
    EXPECT_EQ(updates, 4);
    t.Play();
    Seconds(0.5);
    EXPECT_EQ(X(g), 4);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(updates, 8);
}

TEST_F(TweenTiming, DelayedCallFiresOnceAfterItsTime) {
    std::vector<double> fired;
    Tweens::DelayedCall(0.75f, [&] { fired.push_back(Now()); });
    // A zero delay fires on the next frame, not inside the call, and so comes before the 0.75 s
    // call made first.
    Tweens::DelayedCall(0, [&] { fired.push_back(Now()); });
    Seconds(2);
    EXPECT_EQ(fired, (std::vector<double>{kFrame, 0.75}));
}
