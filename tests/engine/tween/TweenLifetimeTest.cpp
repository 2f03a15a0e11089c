/*
 * Checks how tweens end and what their handles do afterwards, whether the tween ran out, was
 * completed or killed, or lost its target or its runtime. Callbacks bump counters captured by
 * reference, and tests run on past the ending so that a late or repeated call would show up in
 * them. Several tests kill, destroy or start tweens from inside callbacks, when the system is
 * still busy with the current frame.
 */
#include <memory>

#include "TweenFixture.h"

using namespace Engine;
using namespace TweenTest;

class TweenLifetime : public TweenFixture {};

TEST_F(TweenLifetime, EachWayOfEndingRunsTheRightCallbacksOnce) {
    struct Case {
        const char* name;
        std::function<void(Runtime&, GameObject&, Tween&)> end;
        int completes, kills;
        bool atEnd;
    };
    // A tween that completes also runs its kill callback, so those rows expect 1 and 1. A plain
    // kill skips completion, and a destroyed target runs neither. The first row needs 8 frames
    // because 1 s of the 2 s tween is left.
    const Case cases[] = {
        {"runs out", [](Runtime& rt, GameObject&, Tween&) { rt.RunFrames(8); }, 1, 1, true},
        {"Complete", [](Runtime&, GameObject&, Tween& t) { t.Complete(); }, 1, 1, true},
        {"Kill(complete)", [](Runtime&, GameObject&, Tween& t) { t.Kill(true); }, 1, 1, true},
        {"Kill", [](Runtime&, GameObject&, Tween& t) { t.Kill(); }, 0, 1, false},
        {"KillTweensOf", [](Runtime&, GameObject& g, Tween&) { Tweens::KillTweensOf(g); }, 0, 1, false},
        {"KillTweensOf(complete)", [](Runtime&, GameObject& g, Tween&) { Tweens::KillTweensOf(g, true); }, 1, 1,
         true},
        {"target destroyed", [](Runtime& rt, GameObject& g, Tween&) { rt.Destroy(g); }, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& g = Make();
        int completes = 0, kills = 0;
        Tween t = Tweens::MoveX(g.GetTransform(), 4, 2).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Seconds(1);
        c.end(rt, g, t);
        // Checked before any further frame runs, so Complete and Kill(true) have to set the end
        // value within the call itself.
        if (c.atEnd) {
            EXPECT_EQ(X(g), 4);
        }
        Seconds(2);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
        // Both calls would complete a live tween; on one that has ended they must change nothing.
        t.Kill(true);
        t.Complete();
        EXPECT_EQ(completes, c.completes) << "a dead handle does nothing";
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, KillTweensOfTouchesOnlyThatTarget) {
    GameObject& a = Make();
    GameObject& b = Make();
    Tween move = Tweens::MoveX(a.GetTransform(), 4, 1);
    Tween scale = Tweens::Scale(a.GetTransform(), 2, 1);
    Tween other = Tweens::MoveX(b.GetTransform(), 4, 1);
    Sequence seq = Tweens::CreateSequence();
    Tween inSequence = Tweens::MoveY(a.GetTransform(), 4, 1);
    seq.Append(inSequence).Join(Tweens::MoveY(b.GetTransform(), 4, 1));
    Seconds(0.5);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Counts move, scale and the tween inside the sequence. The sequence itself has no target, so
    // it carries on with b's move.
    EXPECT_EQ(Tweens::KillTweensOf(a), 3);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(move.IsActive() || scale.IsActive() || inSequence.IsActive());
    const float ax = X(a), ay = a.GetTransform().Position().y;
    Seconds(1);
    EXPECT_EQ(X(a), ax);
    EXPECT_EQ(a.GetTransform().Position().y, ay);
    EXPECT_EQ(X(b), 4);
    EXPECT_EQ(b.GetTransform().Position().y, 4) << "the sequence played on without the killed tween";
}

TEST_F(TweenLifetime, TweensOnADestroyedTargetStopQuietly) {
    GameObject& g = Make();
    Gauge* gauge = &g.AddComponent<Gauge>();
    int callbacks = 0;
    // One counter serves all the callbacks below, so a single stray call after the destruction
    // makes the final check fail.
    auto count = [&] { ++callbacks; };
    Tweens::Move(g.GetTransform(), {4, 4, 4}, 2).OnComplete(count).OnKill(count);
    Tweens::To<float>(
        *gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1, 2)
        .OnUpdate([&] { EXPECT_TRUE(gauge->IsAlive()); })
        .OnComplete(count);
    // Passing the object ties the call to its life. It is due at 1.5 s, a second after the object
    // is destroyed, and would otherwise still fire.
    Tweens::DelayedCall(1.5f, count, &g);
    // The delay keeps this shake waiting at 0.5 s, which covers a target that dies before its
    // tween has begun.
    Tweens::ShakeScale(g.GetTransform(), 2).SetDelay(1.f).OnKill(count);
    // This sequence contains no tween with a target, so the object given here is its one link to
    // g.
    Sequence seq = Tweens::CreateSequence(&g);
    seq.AppendInterval(1.5f).AppendCallback(count);
    Seconds(0.5);
    rt.Destroy(g);
    Seconds(3);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, AnObjectDestroyedByACallbackIsNotTouchedAgain) {
    GameObject& g = Make();
    int later = 0;
    // Destroys the object in the middle of an update. X(g) would read a dead object if this
    // callback ran again, so the tween has to stop at once, and the second tween must not write to
    // the object either.
    Tween first = Tweens::MoveX(g.GetTransform(), 4, 1).OnUpdate([&] {
        if (X(g) > 1) rt.DestroyImmediate(g);
    });
    Tween second = Tweens::MoveY(g.GetTransform(), 4, 1).OnUpdate([&] { ++later; });
    Seconds(2);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_GT(later, 0);
    // A full second would bring 8 updates; fewer shows that the second tween was cut short by the
    // destruction.
    EXPECT_LT(later, 8);
}

TEST_F(TweenLifetime, TweensStartedFromCallbacksRun) {
    GameObject& g = Make();
    Transform& t = g.GetTransform();
    int done = 0;
    // Each tween is created while the completion of the one before is still being handled, so the
    // system must accept new tweens during its own update. The chain takes 1.5 s, and the 2 s run
    // below leaves some slack.
    Tweens::MoveX(t, 1, 0.5f).OnComplete([&] {
        Tweens::MoveX(t, 2, 0.5f).OnComplete([&] {
            Tweens::MoveX(t, 3, 0.5f).OnComplete([&] { ++done; });
        });
    });
    Seconds(2);
    EXPECT_EQ(X(g), 3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenLifetime, KillingFromInsideCallbacksIsSafe) {
    GameObject& g = Make();
    int kills = 0, completes = 0, updates = 0, replacedUpdates = 0, bystanderCalls = 0;
    Tween victim = Tweens::MoveY(g.GetTransform(), 4, 1).OnKill([&] { ++kills; });
    // Declared before it is assigned, so that the callback can capture the handle by reference and
    // use it once it is set.
    Tween self;
    self = Tweens::MoveX(g.GetTransform(), 4, 1).OnUpdate([&] {
        // On its second update the tween kills another one and then itself, twice. Updates must
        // stay at 2, and the victim's kill callback must run once although KillAll comes later.
        if (++updates == 2) {
            victim.Kill();
            self.Kill();
            self.Kill();
        }
    });
    Tween completer;
    completer = Tweens::MoveZ(g.GetTransform(), 4, 1)
                    .OnUpdate([&] {
                        // Reached on the third frame, at 0.375 s. Kill(true) runs the completion
                        // callback, which kills the same tween again and then everything else.
                        if (completer.Elapsed() >= 3 * kFrame) completer.Kill(true);
                    })
                    .OnComplete([&] {
                        ++completes;
                        completer.Kill();
                        tweens.KillAll();
                    });
    // Fires at 0.25 s, before KillAll arrives at 0.375 s, so completes reaches 2: one from here
    // and one from completer.
    Tween replaced = Tweens::DelayedCall(0.25f, [&] { ++completes; });
    // The first update, at 0.125 s, replaces the very callback that is running. The replacement
    // then runs once, on the frame at 0.25 s where the call fires and ends.
    replaced.OnUpdate([&] { replaced.OnUpdate([&] { ++replacedUpdates; }); });
    Tween bystander = Tweens::DelayedCall(5, [&] { ++bystanderCalls; });
    Seconds(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(replacedUpdates, 1);
    EXPECT_EQ(g.GetTransform().Position().z, 4);
    EXPECT_FALSE(self.IsActive() || victim.IsActive() || completer.IsActive() || replaced.IsActive() ||
                 bystander.IsActive());
    // Takes the clock past the 5 s at which the bystander would have fired, had KillAll missed it.
    Seconds(5);
    EXPECT_EQ(bystanderCalls, 0);
}

TEST_F(TweenLifetime, AStaleHandleNeverReachesTheTweenReusingItsSlot) {
    GameObject& g = Make();
    Tween old = Tweens::MoveX(g.GetTransform(), 4, 1);
    old.Kill();
    // Lets a frame pass after the kill, so that the slot can be released before the next tween is
    // created.
    rt.Step();
    Tween fresh = Tweens::MoveY(g.GetTransform(), 4, 1);
    EXPECT_FALSE(old == fresh);
    old.Kill();
    // If a handle were matched by slot alone, these calls would kill, loop or pause the new tween.
    old.SetLoops(-1).Pause();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Seconds(1);
    EXPECT_EQ(g.GetTransform().Position().y, 4);

    Tween none;
    EXPECT_FALSE(none.IsActive());
    // A handle that never had a tween must still accept a whole chain of calls, each doing
    // nothing.
    none.SetEase(Ease::InBack).OnComplete([] {}).Kill(true);
}

TEST(TweenSystemLifetime, HandlesOutliveTheirRuntime) {
    Tween kept;
    {
        Runtime rt(RuntimeConfig{.frameDeltaTime = kFrame});
        rt.AddSystem<TweenSystem>();
        GameObject& g = rt.CreateGameObject("g");
        // The handle is stored outside the scope of the runtime so that it outlives it. The kill
        // callback fails the test if it runs, because shutting down has to drop tweens without
        // calling back.
        kept = Tweens::MoveX(g.GetTransform(), 4, 10).OnKill([] { ADD_FAILURE() << "no kill on shutdown"; });
        rt.RunFrames(2);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // The system that owned the tween is gone, so the handle has to notice that without reaching
    // into it.
    kept.Kill(true);
}

TEST(TweenSystemLifetime, WithoutATweenSystemNothingStarts) {
    Runtime rt(RuntimeConfig{.frameDeltaTime = kFrame});
    GameObject& g = rt.CreateGameObject("g");
    // With no system to run it, the call still returns a handle, one that is inactive from the
    // start, and the object stays where it was.
    Tween t = Tweens::MoveX(g.GetTransform(), 4, 1);
    EXPECT_FALSE(t.IsActive());
    rt.RunFrames(10);
    EXPECT_EQ(g.GetTransform().Position().x, 0);
}
