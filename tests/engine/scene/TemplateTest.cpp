/*
 * Checks that templates build independent object trees, at run time and inside scenes. SetUp
 * writes a Wheel and a Cart that nests two Wheels, and the tests instantiate them by handle, by
 * name or from a scene file. They then look at references, overrides, poses and the library's
 * cache. Instantiate returns a result that tests true on success, gives access to the new root
 * object and carries an error text on failure.
 */
#include "engine/scene/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"

namespace SceneTest {
namespace {

using ::testing::HasSubstr;

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The speeds tell the wheels apart: Front keeps the template's 2, while Back is overridden
        // to 5 inside Cart.
        fx.WriteTemplate("Wheel", R"({"name": "Wheel", "components": [{"type": "Spinner", "m_Speed": 2}]})");
        // Nested templates; ids are the cart's own, so every cart links to its own wheels.
        fx.WriteTemplate("Cart", R"({"id": "root", "name": "Cart", "components": [
              {"type": "Linker", "m_Target": {"ref": "front"}, "m_Spinner": {"ref": "back"}},
              {"type": "Recorder", "m_Label": "cart"}],
            "children": [
              {"template": "Wheel", "id": "front", "name": "Front", "position": [0, 0, 1]},
              {"template": "Wheel", "id": "back", "name": "Back",
               "overrides": [{"type": "Spinner", "m_Speed": 5}]}]})");
    }
    // Counts by visiting the objects in the runtime, so a leftover from a failed build shows up
    // even if its name is unknown.
    size_t ObjectCount() {
        size_t n = 0;
        fx.Runtime().ForEachObject([&](GameObject&) { ++n; });
        return n;
    }
    Fixture fx;
};

TEST_F(TemplateTest, InstancesAreIndependentTreesWithTheirOwnReferences) {
    Template cart = fx.Runtime().GetSystem<TemplateLibrary>()->Get("Cart");
    ASSERT_TRUE(cart);
    auto a = Instantiate(fx.Runtime(), cart, nullptr, Vector3{10, 0, 0});
    auto b = Instantiate(fx.Runtime(), cart);
    ASSERT_TRUE(a && b) << a.error << b.error;
    // No Step has run yet, so these lines come from within the two Instantiate calls.
    EXPECT_EQ(fx.journal.lines, (std::vector<std::string>{"cart Awake", "cart OnEnable", "cart Awake", "cart OnEnable"}))
        << "creation handlers run at once";

    for (const auto* root : {&a, &b}) {
        GameObject& cartObject = **root;
        // Searching below the cart's own transform matters because both carts have children with
        // the same names; a search by name across the runtime could return the other cart's wheel.
        GameObject* front = cartObject.GetTransform().Find("Front");
        GameObject* back = cartObject.GetTransform().Find("Back");
        ASSERT_TRUE(front && back);
        auto* linker = cartObject.GetComponent<Linker>();
        EXPECT_EQ(linker->m_Target.Get(), front);
        EXPECT_EQ(linker->m_Spinner.Get(), back->GetComponent<Spinner>());
        EXPECT_EQ(front->GetComponent<Spinner>()->m_Speed, 2);
        EXPECT_EQ(linker->m_SpeedSeenInAwake, 5) << "overrides apply before Awake";
    }
    // The cart's position (10,0,0) plus Front's local (0,0,1).
    EXPECT_EQ(a->GetTransform().Find("Front")->GetTransform().Position(), (Vector3{10, 0, 1}));

    fx.Step();
    EXPECT_THAT(fx.journal.lines, ::testing::Contains("cart Start").Times(2));
}

TEST_F(TemplateTest, ParentPoseAndCache) {
    GameObject& holder = fx.Runtime().CreateGameObject("Holder");
    holder.GetTransform().SetPosition({0, 5, 0});
    auto local = Instantiate(fx.Runtime(), "Wheel", &holder);
    ASSERT_TRUE(local) << local.error;
    EXPECT_EQ(local->GetTransform().Parent(), &holder);
    // Without a position the instance keeps its template pose relative to the parent, here zero,
    // so it lands at the holder's (0,5,0).
    EXPECT_EQ(local->GetTransform().Position(), (Vector3{0, 5, 0}));
    auto placed = Instantiate(fx.Runtime(), "Cart", &holder, Vector3{1, 1, 1});
    ASSERT_TRUE(placed) << placed.error;
    // A given position is in world space: the result is (1,1,1) and not (1,6,1), although the
    // holder sits at height 5.
    EXPECT_EQ(placed->GetTransform().Position(), (Vector3{1, 1, 1}));

    auto* library = fx.Runtime().GetSystem<TemplateLibrary>();
    EXPECT_TRUE(library->IsCached("Cart") && library->IsCached("Wheel"));
    // With the files gone, the next success can only come from the cache, and the failure after
    // Clear() shows that the cache was what served it.
    std::filesystem::remove_all(fx.ContentDir() / "templates");
    EXPECT_TRUE(Instantiate(fx.Runtime(), "Cart")) << "a cached template is not read again";
    library->Clear();
    EXPECT_FALSE(Instantiate(fx.Runtime(), "Cart"));
}

TEST_F(TemplateTest, BadTemplateBuildsNothing) {
    // The root is valid and would note its Awake, while the error sits in a nested override. Any
    // partial build would therefore show in the journal or in the object count.
    fx.WriteTemplate("Bad", R"({"name": "Bad", "components": [{"type": "Recorder", "m_Label": "bad"}],
        "children": [{"template": "Wheel", "overrides": [{"type": "Spinner", "m_Speed": "x"}]}]})");
    const size_t before = ObjectCount();
    auto result = Instantiate(fx.Runtime(), "Bad");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.object, nullptr);
    // Overrides are counted from 0 in the message.
    EXPECT_THAT(result.error, HasSubstr("templates/Bad.json: object 'Wheel', override 0, component Spinner, "
                                        "field m_Speed: expected a number, found string"));
    EXPECT_THAT(Instantiate(fx.Runtime(), "Nope").error, HasSubstr("cannot read templates/Nope.json"));
    // Gives deferred work a frame to run, so the count also catches objects that appear late.
    fx.Step();
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_TRUE(fx.journal.lines.empty());
}

TEST_F(TemplateTest, SceneInstancesOverridesAndTemplateFields) {
    // An override without an object name applies to the instance's root; the other one finds Front
    // by name. References written in the scene, even inside an override, use the scene's ids, so
    // the cart's target moves from its own wheel to Post. A template field accepts either a plain
    // name or an object with a template key.
    ASSERT_TRUE(fx.Load(R"({"objects": [
        {"id": "post", "name": "Post"},
        {"template": "Cart", "id": "c1", "name": "Cart 1", "position": [3, 0, 0], "overrides": [
            {"type": "Linker", "m_Target": {"ref": "post"}},
            {"object": "Front", "type": "Spinner", "m_Speed": 9}]},
        {"name": "Spawner", "components": [{"type": "Spawner", "m_Spawn": {"template": "Wheel"}}]},
        {"name": "Holder", "components": [{"type": "Linker", "m_Spawn": "Cart", "m_Target": {"ref": "c1"}}]}]})"))
        << fx.Error();
    GameObject* cart = fx.Find("Cart 1");
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetTransform().Position(), (Vector3{3, 0, 0}));
    EXPECT_EQ(cart->GetComponent<Linker>()->m_Target.Get(), fx.Find("Post"));
    EXPECT_EQ(cart->GetTransform().Find("Front")->GetComponent<Spinner>()->m_Speed, 9);
    auto* holder = fx.Get<Linker>("Holder");
    // The id given to a template instance refers to the root of the built tree.
    EXPECT_EQ(holder->m_Target.Get(), cart);
    EXPECT_EQ(holder->m_Spawn.name, "Cart");
    EXPECT_TRUE(holder->m_Spawn);

    GameObject* spawner = fx.Find("Spawner");
    EXPECT_EQ(spawner->GetTransform().ChildCount(), 0u);
    // Loading has run Awake only; the first frame runs Start, which spawns the wheel.
    fx.Step();
    ASSERT_EQ(spawner->GetTransform().ChildCount(), 1u) << "spawned at Start";
    EXPECT_EQ(spawner->GetTransform().GetChild(0).GetComponent<Spinner>()->m_Speed, 2);
}

}  // namespace
}  // namespace SceneTest
