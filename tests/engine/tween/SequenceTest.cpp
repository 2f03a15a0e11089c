/*
 * Plays sequences in frames of 1/8 s and checks when their items run, how loops replay them, and
 * what becomes of the items when the sequence is killed, completed or loses a target. Each test
 * builds its timeline first and then advances the clock, because a sequence that has started
 * accepts no more items. The times used are whole numbers of frames that floating point holds
 * exactly, so they can be compared with plain equality.
 */
#include <string>
#include <utility>
#include <vector>

#include "TweenFixture.h"

using namespace Engine;
using namespace TweenTest;

// Adds a log of names and clock times to the fixture, which the timing test compares as a whole,
// so both the order and the moment of each callback are checked.
class SequenceTiming : public TweenFixture {
protected:
    using Log = std::vector<std::pair<std::string, double>>;
    Log log;
    std::function<void()> Note(std::string name) {
        // The name is copied because the callback runs frames later, and Now() is read at that
        // point, giving the time of the frame that fired it.
        return [this, name] { log.emplace_back(name, Now()); };
    }
    // The accessors hold the gauge by reference, so it must live as long as the tween runs. With a
    // linear ease the value equals the elapsed share: 0.25 after a quarter of a 1 s tween to 1.
    Tween Value(Gauge& gauge, float end, float duration, const char* name) {
        return Tweens::To<float>(
                   gauge, [&gauge] { return gauge.value; }, [&gauge](float v) { gauge.value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete(Note(name));
    }
};

TEST_F(SequenceTiming, ItemsRunAtTheirPlaceInTheTimeline) {
    GameObject& g = Make();
    Gauge& a = g.AddComponent<Gauge>();
    Gauge& b = g.AddComponent<Gauge>();
    Gauge& c = g.AddComponent<Gauge>();
    Gauge& d = g.AddComponent<Gauge>();
    Sequence seq = Tweens::CreateSequence();
    // Append places a at 0 to 1 s and Join starts b alongside it at 0. Insert puts c at 0.25 to
    // 0.75 without moving the end. The interval stretches the end to 1.5, where the callback sits,
    // and d fills 1.5 to 2, giving a duration of 2.
    seq.Append(Value(a, 1, 1, "a"))
        .Join(Value(b, 1, 0.5f, "b"))
        .Insert(0.25f, Value(c, 1, 0.5f, "c"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .Append(Value(d, 1, 0.5f, "d"))
        .InsertCallback(0, Note("first"));
    seq.OnComplete(Note("sequence"));
    EXPECT_EQ(seq.Duration(), 2.f);
    Seconds(0.25);
    // c starts at exactly 0.25 s, so it has not moved yet, while a is a quarter of the way.
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(a.value, 0.25f);
    Seconds(1.25);
    EXPECT_EQ(d.value, 0) << "not before its turn";
    // Brings the clock to 1.875 s, one frame before the end, to show that the sequence does not
    // finish early.
    Seconds(0.375);
    EXPECT_TRUE(seq.IsActive());
    Seconds(kFrame);
    EXPECT_FALSE(seq.IsActive());
    // "first" is placed at 0 but is logged at 0.125, because the first frame already ends there.
    // At 2 s the last item reports before the sequence does.
    EXPECT_EQ(log, (Log{{"first", kFrame}, {"b", 0.5}, {"c", 0.75}, {"a", 1}, {"callback", 1.5}, {"d", 2},
                        {"sequence", 2}}));
    EXPECT_EQ(d.value, 1);
}

TEST_F(SequenceTiming, LoopsReplayTheTimeline) {
    struct Case {
        int loops;
        LoopType type;
        float xAt2_25, end;
        int callbacks, childCompletes;
    };
    // At 2.25 s a restarted loop is a quarter of the way from 1 to 5, so x is 2. A yoyo loop runs
    // backwards from 0 towards 5, so x is 1.25, and it ends at the starting 1. The backward pass
    // runs the callback again but completes no child, hence 2 callbacks and 2 child completions.
    const Case cases[] = {
        {1, LoopType::Restart, 0, 0, 1, 2},
        {2, LoopType::Restart, 2, 0, 2, 4},
        {2, LoopType::Yoyo, 1.25f, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        // Starting at 1 rather than 0 keeps the start position distinct from the 0 where the
        // forward timeline ends.
        GameObject& g = Make({1, 0, 0});
        int callbacks = 0, childCompletes = 0, steps = 0;
        Sequence seq = Tweens::CreateSequence(&g);
        seq.Append(Tweens::MoveX(g.GetTransform(), 5, 1).SetEase(Ease::Linear).OnComplete([&] { ++childCompletes; }))
            .AppendCallback([&] { ++callbacks; })
            .Append(Tweens::MoveX(g.GetTransform(), 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++childCompletes; }));
        seq.SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        Seconds(1);
        EXPECT_EQ(X(g), 5);
        Seconds(1);
        EXPECT_EQ(X(g), 0);
        Seconds(0.25);
        EXPECT_FLOAT_EQ(X(g), c.xAt2_25);
        Seconds(2.0 * c.loops - 2.25);
        EXPECT_EQ(X(g), c.end);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(childCompletes, c.childCompletes);
        // The last loop counts as a step too, so a single loop still reports one.
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(SequenceTiming, NestedSequencesPlayInsideTheirParent) {
    GameObject& g = Make();
    Sequence inner = Tweens::CreateSequence();
    inner.Append(Tweens::MoveX(g.GetTransform(), 2, 0.5f)).Append(Tweens::MoveY(g.GetTransform(), 3, 0.5f));
    Sequence outer = Tweens::CreateSequence();
    // The inner sequence counts as one item of 1 s: 0.5 + 1 + 0.5 makes 2 s per loop. After 1 s
    // the wait and MoveX are done and MoveY is about to begin.
    outer.AppendInterval(0.5f).Append(inner).Append(Tweens::MoveZ(g.GetTransform(), 4, 0.5f));
    outer.SetLoops(2);
    EXPECT_EQ(outer.Duration(), 2.f);
    Seconds(1);
    EXPECT_EQ(g.GetTransform().Position(), (Vector3{2, 0, 0}));
    Seconds(1);
    EXPECT_EQ(g.GetTransform().Position(), (Vector3{2, 3, 4}));
    // At 2.5 s the second loop has just finished its opening interval, so all three axes must be
    // back at their start, including those moved by the inner sequence.
    Seconds(0.5);
    EXPECT_EQ(g.GetTransform().Position(), (Vector3{0, 0, 0})) << "the second loop starts over";
    Seconds(1.5);
    EXPECT_EQ(g.GetTransform().Position(), (Vector3{2, 3, 4}));
    EXPECT_FALSE(outer.IsActive());
    // Zero shows that the inner sequence and the children were released along with the outer one.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTiming, OnlyCallbacksCompleteOnTheFirstFrame) {
    int calls = 0;
    Sequence seq = Tweens::CreateSequence();
    // The timeline has no length, so a single frame must run both callbacks and also finish the
    // sequence.
    seq.AppendCallback([&] { ++calls; }).AppendCallback([&] { ++calls; });
    rt.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTiming, KillingASequenceEndsItsTweens) {
    GameObject& g = Make();
    int childCompletes = 0;
    // The handle is kept so that the test can ask about the child after its sequence is gone.
    Tween move = Tweens::MoveX(g.GetTransform(), 4, 1).OnComplete([&] { ++childCompletes; });
    Sequence seq = Tweens::CreateSequence();
    seq.Append(move).Append(Tweens::MoveY(g.GetTransform(), 4, 1));
    Seconds(0.5);
    EXPECT_TRUE(move.IsActive());
    seq.Kill();
    EXPECT_FALSE(move.IsActive());
    // Killing leaves the object where it was, part of the way to 4. The frames that follow must
    // neither move it nor report a completion.
    const Vector3 at = g.GetTransform().Position();
    Seconds(2);
    EXPECT_EQ(g.GetTransform().Position(), at);
    EXPECT_EQ(childCompletes, 0);
}

TEST_F(SequenceTiming, CompleteRunsTheRestOfTheTimeline) {
    GameObject& g = Make();
    int callbacks = 0, completes = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::MoveX(g.GetTransform(), 4, 1))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tweens::MoveY(g.GetTransform(), 4, 1));
    seq.SetLoops(2).OnComplete([&] { ++completes; });
    Seconds(0.5);
    // Called 0.5 s into the first of two loops, this has to play the rest of both: the callback
    // runs once per loop, so twice, while OnComplete runs once for the whole sequence.
    seq.Complete();
    EXPECT_EQ(g.GetTransform().Position(), (Vector3{4, 4, 0}));
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTiming, ATweenWhoseTargetDiesLeavesTheRestPlaying) {
    GameObject& doomed = Make();
    GameObject& kept = Make();
    int completes = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::MoveX(doomed.GetTransform(), 4, 1)).Join(Tweens::MoveX(kept.GetTransform(), 4, 1));
    seq.OnComplete([&] { ++completes; });
    Seconds(0.5);
    // Both moves span the same second, so this takes one away halfway through. The other must
    // still reach 4, and the sequence must still complete.
    rt.Destroy(doomed);
    Seconds(1);
    EXPECT_EQ(X(kept), 4);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTiming, AStartedSequenceTakesNoMoreItems) {
    GameObject& g = Make();
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::MoveX(g.GetTransform(), 4, 1));
    // One frame is enough to start the sequence and close it to new items.
    rt.Step();
    Tween late = Tweens::MoveY(g.GetTransform(), 4, 0.5f);
    seq.Append(late);
    // Had the append been accepted, the duration would be 1.5 and late would not begin before 1 s.
    // Instead it runs by itself and reaches 4 within the next 0.5 s.
    EXPECT_EQ(seq.Duration(), 1.f);
    Seconds(0.5);
    EXPECT_FALSE(late.IsActive()) << "still a tween of its own, already done";
    EXPECT_EQ(g.GetTransform().Position().y, 4);
}
