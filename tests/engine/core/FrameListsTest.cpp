#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

using Lines = std::vector<std::string>;

// Handlers declared in every way a game component may declare them; each must still be called
// although the runtime visits a component only in the phases its type handles.
struct Recorder : Component {
    Lines* lines = nullptr;
    std::string name;
    void Note(const char* what) { lines->push_back(name + ":" + what); }
};
struct PublicHandlers : Recorder {
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};
struct PrivateHandlers : Recorder {
private:
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};
struct InheritedHandlers : PublicHandlers {};
struct OnlyLate : Recorder {
    void LateUpdate() override { Note("LateUpdate"); }
};

template <typename T>
void AddBoth(Runtime& rt, Lines& lines, const std::string& name) {
    rt.Components().Register<T>(name);
    auto built = rt.Components().Find(name)->create();
    auto& viaRegistry = static_cast<T&>(rt.CreateGameObject(name + "-registry").AttachComponent(std::move(built)));
    viaRegistry.lines = &lines;
    viaRegistry.name = name + "-registry";
    auto& direct = rt.CreateGameObject(name).AddComponent<T>();
    direct.lines = &lines;
    direct.name = name;
}

TEST(FrameLists, EveryDeclaredHandlerRunsWhicheverWayTheComponentWasMade) {
    Runtime rt;
    Lines lines;
    AddBoth<PublicHandlers>(rt, lines, "public");
    AddBoth<PrivateHandlers>(rt, lines, "private");
    AddBoth<InheritedHandlers>(rt, lines, "inherited");
    AddBoth<OnlyLate>(rt, lines, "late");
    rt.Step();
    Lines expected;
    for (const char* phase : {"FixedUpdate", "Update", "LateUpdate"})
        for (const char* name : {"public", "private", "inherited", "late"})
            for (const char* how : {"-registry", ""})
                if (std::string(phase) == "LateUpdate" || std::string(name) != "late")
                    expected.push_back(std::string(name) + how + ":" + phase);
    EXPECT_EQ(lines, expected);
}

struct Starter : Component {
    Lines* lines = nullptr;
    std::string name;
    std::vector<Component*> enableOnStart;
    void Start() override {
        lines->push_back(name);
        for (Component* c : enableOnStart) c->SetEnabled(true);
    }
};

// Starts run in the order of the creation handlers, however the components were enabled; one
// enabled by an earlier Start of the same frame starts in that frame; a disabled one never starts.
TEST(FrameLists, StartsFollowTheCreationOrderAndWaitForEnable) {
    Runtime rt;
    Lines lines;
    std::vector<Starter*> s;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        auto& starter = rt.CreateGameObject(name).AddComponent<Starter>();
        starter.lines = &lines;
        starter.name = name;
        s.push_back(&starter);
    }
    for (Starter* c : s) c->SetEnabled(false);
    rt.RunFrames(3);
    EXPECT_TRUE(lines.empty());

    s[3]->SetEnabled(true);
    s[1]->SetEnabled(true);
    s[1]->enableOnStart = {s[2], s[0]};  // c is still to come in this pass, a is behind it
    rt.Step();
    EXPECT_EQ(lines, (Lines{"b", "c", "d"}));
    rt.Step();
    EXPECT_EQ(lines, (Lines{"b", "c", "d", "a"}));
    s[4]->GetGameObject().SetActive(false);
    s[4]->SetEnabled(true);
    rt.RunFrames(2);
    EXPECT_EQ(lines.size(), 4u);
    s[4]->GetGameObject().SetActive(true);
    rt.Step();
    EXPECT_EQ(lines.back(), "e");
}

struct Counter : Component {
    int* updates = nullptr;
    void Update() override { ++*updates; }
};

// Enough deaths to compact the lists several times: the living keep updating, the dead leave
// their parents at once, and counts and look-ups see only the living.
TEST(FrameLists, TheDeadLeaveTheirParentsAtOnceAndTheListsLater) {
    Runtime rt;
    int updates = 0;
    GameObject& parent = rt.CreateGameObject("parent");
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 600; ++i) {
        GameObject& child = rt.CreateGameObject("child", &parent);
        child.AddComponent<Counter>().updates = &updates;
        children.emplace_back(child);
    }
    rt.Step();
    for (int round = 0; round < 10; ++round) {  // 20 deaths a round: some rounds compact, some do not
        for (int i = round; i < 600; i += 30) rt.Destroy(*children[i]);
        rt.Step();
        const size_t alive = static_cast<size_t>(600 - 20 * (round + 1));
        EXPECT_EQ(parent.GetTransform().ChildCount(), alive);
        EXPECT_EQ(rt.Scenes().ActiveScene().ObjectCount(), alive + 1);
        EXPECT_EQ(rt.FindObjectsOfType<Counter>().size(), alive);
        updates = 0;
        rt.Step();
        EXPECT_EQ(updates, static_cast<int>(alive));
    }
    EXPECT_FALSE(children[0]);
    EXPECT_EQ(rt.Find("child"), children[10].Get());  // the first one left, in creation order
    rt.DestroyImmediate(parent);
    rt.Step();
    EXPECT_EQ(rt.Scenes().ActiveScene().ObjectCount(), 0u);
    EXPECT_EQ(rt.LiveComponentCount(), 0u);
}

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

// The index by type answers as a walk over every object with casts would, in the same order,
// through creations, destructions, deactivations and moves into the persistent scene.
TEST(FrameLists, LookUpsByTypeAnswerAsAWalkOverEveryObject) {
    Runtime rt;
    Random random(7);
    std::vector<Ref<GameObject>> objects;
    auto walk = [&](bool includeInactive) {
        std::vector<Base*> out;
        rt.ForEachObject([&](GameObject& g) {
            if (!includeInactive && !g.ActiveInHierarchy()) return;
            for (Base* b : g.GetComponents<Base>()) out.push_back(b);
        });
        return out;
    };
    for (int frame = 0; frame < 200; ++frame) {
        for (int k = 0; k < 4; ++k) {
            const int action = random.Range(0, 10);
            GameObject* some = objects.empty() ? nullptr : objects[random.Range(0, static_cast<int>(objects.size()))].Get();
            if (action < 4 || !some) {
                GameObject& g = rt.CreateGameObject("g", action == 0 ? some : nullptr);
                if (random.Range(0, 2)) g.AddComponent<Derived>();
                g.AddComponent<Other>();
                if (random.Range(0, 2)) g.AddComponent<Base>();
                objects.emplace_back(g);
            } else if (action < 6) {
                rt.Destroy(*some);
            } else if (action < 7) {
                some->SetActive(!some->ActiveSelf());
            } else if (action < 8) {
                some->AddComponent<Derived>();
            } else if (action < 9) {
                if (Base* b = some->GetComponent<Base>()) rt.Destroy(*b);
            } else if (!some->GetTransform().Parent()) {
                rt.DontDestroyOnLoad(*some);
            }
        }
        if (frame % 3 == 0) rt.Step();
        std::erase_if(objects, [](const Ref<GameObject>& g) { return !g; });
        for (bool includeInactive : {false, true}) {
            const std::vector<Base*> expected = walk(includeInactive);
            ASSERT_EQ(rt.FindObjectsOfType<Base>(includeInactive), expected) << "frame " << frame;
            ASSERT_EQ(rt.FindObjectOfType<Base>(includeInactive), expected.empty() ? nullptr : expected.front());
        }
    }
}

}  // namespace
