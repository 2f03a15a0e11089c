/*
 * Checks the animator's parameters, triggers, state and version counter. Values are set and read
 * directly on one animator, and the runtime is stepped where a trigger's lifetime is tested,
 * because a trigger is cleared at the end of a frame. Warnings are read back through the fixture's
 * log.
 */
#include "engine/services/Animator.h"

#include "ServicesTestSupport.h"

namespace {

using Engine::Animator;
using Engine::LogLevel;
using ServicesTest::Hook;

class AnimatorTest : public ServicesTest::Fixture {
protected:
    // Declared before the animator because members are initialised in this order and the animator
    // is added to this object.
    Engine::GameObject& stylist = rt.CreateGameObject("Stylist");
    Animator& animator = stylist.AddComponent<Animator>();
};

TEST_F(AnimatorTest, EachParameterTypeKeepsItsValueAndUnknownNamesReadAsDefaults) {
    EXPECT_FALSE(animator.GetBool("Walking"));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.f);
    EXPECT_EQ(animator.GetInteger("Tool"), 0);
    EXPECT_FALSE(animator.IsTriggerSet("Cut"));
    EXPECT_EQ(LogCount(), 0u);
    EXPECT_TRUE(animator.Parameters().empty());  // reading creates nothing

    // The first set creates the parameter and fixes its type.
    animator.SetBool("Walking", true);
    animator.SetFloat("Speed", 2.5f);
    animator.SetInteger("Tool", 3);
    animator.SetTrigger("Cut");
    EXPECT_TRUE(animator.GetBool("Walking"));
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger("Tool"), 3);
    EXPECT_TRUE(animator.IsTriggerSet("Cut"));
    EXPECT_EQ(animator.Parameters().size(), 4u);
    EXPECT_EQ(animator.Parameters().at("Tool").type, Engine::AnimatorParameterType::Int);
}

TEST_F(AnimatorTest, UsingAParameterAsAnotherTypeWarnsAndChangesNothing) {
    animator.SetInteger("Tool", 3);
    animator.SetFloat("Tool", 9.f);
    animator.SetTrigger("Tool");
    EXPECT_EQ(animator.GetInteger("Tool"), 3);
    // Reading with the wrong type also warns and returns that type's default, here false, while
    // the stored 3 stays.
    EXPECT_FALSE(animator.GetBool("Tool"));
    // Each warning names the object, the parameter, the type it has and the type it was used as.
    EXPECT_TRUE(Logged(LogLevel::Warning, {"Stylist", "'Tool'", "integer", "float"}));
    EXPECT_TRUE(Logged(LogLevel::Warning, {"Stylist", "'Tool'", "integer", "trigger"}));
    EXPECT_TRUE(Logged(LogLevel::Warning, {"Stylist", "'Tool'", "integer", "bool"}));
}

TEST_F(AnimatorTest, TriggerSetDuringAFrameIsSeenUntilThatFrameIsDrawnAndGoneTheNextFrame) {
    struct Seen {
        bool update = false, lateUpdate = false, render = false;
    };
    std::vector<Seen> frames;
    // The setter is added before the reader, so its update runs first and the reader can see the
    // trigger within the same frame.
    Hook& setter = stylist.AddComponent<Hook>();
    Hook& reader = stylist.AddComponent<Hook>();
    setter.onUpdate = [&] {
        if (rt.GetClock().FrameCount() == 2) animator.SetTrigger("Wave");
    };
    reader.onUpdate = [&] { frames.back().update = animator.IsTriggerSet("Wave"); };
    reader.onLateUpdate = [&] { frames.back().lateUpdate = animator.IsTriggerSet("Wave"); };
    rt.SetRenderCallback([&](Engine::Runtime&) { frames.back().render = animator.IsTriggerSet("Wave"); });
    for (int i = 0; i < 4; ++i) {
        // The entry must exist before the Step, since the hooks and the render callback write to
        // the last one.
        frames.emplace_back();
        rt.Step();
    }
    // Frame 1 starts the hooks; the trigger is set in frame 2 before the reader's update.
    for (size_t i = 0; i < frames.size(); ++i) {
        // Index 1 is frame 2, the one in which the trigger is set. Later entries must be false,
        // although nothing in this test clears the trigger.
        const bool expected = i == 1;
        EXPECT_EQ(frames[i].update, expected) << "frame " << i + 1;
        EXPECT_EQ(frames[i].lateUpdate, expected) << "frame " << i + 1;
        EXPECT_EQ(frames[i].render, expected) << "frame " << i + 1;
    }
}

TEST_F(AnimatorTest, ConsumeAndResetClearATriggerWithinItsFrame) {
    rt.Step();
    animator.SetTrigger("Cut");
    // Consuming reports whether the trigger was set and clears it in the same call, so a second
    // call returns false.
    EXPECT_TRUE(animator.ConsumeTrigger("Cut"));
    EXPECT_FALSE(animator.ConsumeTrigger("Cut"));
    EXPECT_FALSE(animator.IsTriggerSet("Cut"));
    animator.SetTrigger("Cut");
    animator.ResetTrigger("Cut");
    EXPECT_FALSE(animator.IsTriggerSet("Cut"));
    animator.SetTrigger("Cut");
    rt.Step();
    EXPECT_FALSE(animator.ConsumeTrigger("Cut"));  // already consumed by the frame's end
}

TEST_F(AnimatorTest, VersionGrowsOnlyWhenSomethingChanges) {
    const uint64_t start = animator.Version();
    // Creating a parameter with its default value leaves the version alone, so whoever watches the
    // number sees no change.
    animator.SetBool("Walking", false);  // created with its default: nothing to show
    animator.SetFloat("Speed", 0.f);
    EXPECT_EQ(animator.Version(), start);
    animator.SetBool("Walking", true);
    animator.SetState("Cutting");
    animator.SetState("Cutting");
    animator.SetTrigger("Cut");
    // The three changes are the bool, the first SetState and the trigger; setting the same state
    // again adds nothing.
    EXPECT_EQ(animator.Version(), start + 3);
    EXPECT_EQ(animator.State(), "Cutting");
}

}  // namespace
