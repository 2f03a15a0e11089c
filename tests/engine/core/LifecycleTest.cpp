/*
 * Checks when the runtime calls a component's handlers and when objects come into being and
 * disappear. Most tests attach a Probe that writes each call to a Journal, then step the runtime
 * and compare the exact sequence, clearing the journal between phases. Creation handlers run
 * inside AddComponent when the object is active, frame handlers run in Step, and Destroy takes
 * effect at the end of a step. Other tests cover handles, scene loads and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

// Keeps the calls of all probes in one list, as "who:what", so that the order between different
// objects can be checked too.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
};

class Probe : public Component {
public:
    // Holds the journal by reference, so the journal must outlive the component. The tests declare
    // it before the runtime, which is then torn down first.
    Probe(Journal& j, std::string name) : m_Journal(j), m_Name(std::move(name)) {}
    void Awake() override { m_Journal.Add(m_Name, "Awake"); }
    void OnEnable() override { m_Journal.Add(m_Name, "OnEnable"); }
    void Start() override { m_Journal.Add(m_Name, "Start"); }
    void FixedUpdate() override { m_Journal.Add(m_Name, "FixedUpdate"); }
    void Update() override { m_Journal.Add(m_Name, "Update"); }
    void LateUpdate() override { m_Journal.Add(m_Name, "LateUpdate"); }
    void OnDisable() override { m_Journal.Add(m_Name, "OnDisable"); }
    void OnDestroy() override { m_Journal.Add(m_Name, "OnDestroy"); }

private:
    Journal& m_Journal;
    std::string m_Name;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, HandlersRunInFrameOrder) {
    Journal j;
    Runtime rt;
    GameObject& go = rt.CreateGameObject("a");
    go.AddComponent<Probe>(j, "a");
    EXPECT_EQ(j.lines, (Lines{"a:Awake", "a:OnEnable"}));  // creation handlers run at once
    j.lines.clear();
    rt.Step();
    EXPECT_EQ(j.lines, (Lines{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    j.lines.clear();
    rt.Destroy(go);
    rt.Step();
    // Destroy only marks the object: it still gets a full frame, and OnDisable and OnDestroy
    // follow after LateUpdate. Start is missing because it already ran in the first step.
    EXPECT_EQ(j.lines, (Lines{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectAwakensWhenFirstActivated) {
    Journal j;
    Runtime rt;
    GameObject& parent = rt.CreateGameObject("parent");
    parent.SetActive(false);
    GameObject& child = rt.CreateGameObject("child", &parent);
    child.AddComponent<Probe>(j, "c");
    rt.Step();
    // The child is active itself, but its parent is not, and that is enough to hold back every
    // handler, even across a step.
    EXPECT_TRUE(j.lines.empty());
    parent.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"c:Awake", "c:OnEnable"}));
    j.lines.clear();
    parent.SetActive(false);
    EXPECT_EQ(j.lines, (Lines{"c:OnDisable"}));
    j.lines.clear();
    parent.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"c:OnEnable"}));  // awake only once
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateJoinNextFrame) {
    // Creates its object in the middle of a frame. The new probe wakes at once but gets no
    // LateUpdate in that frame, although that phase is still to come; its Start waits for the next
    // step.
    struct Spawner : Component {
        Journal* journal;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            GetRuntime().CreateGameObject("late").AddComponent<Probe>(*journal, "late");
        }
    };
    Journal j;
    Runtime rt;
    // The journal pointer has no initial value, so it must be set before the first step calls
    // Update.
    rt.CreateGameObject("s").AddComponent<Spawner>().journal = &j;
    rt.Step();
    EXPECT_EQ(j.lines, (Lines{"late:Awake", "late:OnEnable"}));
    j.lines.clear();
    rt.Step();
    EXPECT_EQ(j.lines, (Lines{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST(Lifecycle, DestroyedRefReadsAsNoneAfterTheFlush) {
    Runtime rt;
    GameObject& go = rt.CreateGameObject("a");
    struct Thing : Component {};
    Ref<GameObject> object = go;
    Ref<Thing> thing = go.AddComponent<Thing>();
    rt.Destroy(go);
    EXPECT_TRUE(object);  // still there for the rest of the frame
    EXPECT_TRUE(go.IsDestroying());
    rt.Step();
    EXPECT_TRUE(object == nullptr);
    // The component's handle turns empty along with its object's, though only the object was
    // passed to Destroy.
    EXPECT_FALSE(thing);
    EXPECT_EQ(rt.Find("a"), nullptr);
}

// A raw pointer becomes a handle only when asked to; a reference always names a live object.
static_assert(!std::is_convertible_v<GameObject*, Ref<GameObject>>);
static_assert(std::is_constructible_v<Ref<GameObject>, GameObject*>);
static_assert(std::is_convertible_v<GameObject&, Ref<GameObject>>);

TEST(LifecycleDeathTest, DereferencingADeadHandleStopsTheProgramInCheckedBuilds) {
    // Other builds do not check the handle, so the dereference below must not be attempted there.
    if (!kCheckedRefs) GTEST_SKIP() << "handles are checked in debug and sanitizer builds";
    Runtime rt;
    GameObject& go = rt.CreateGameObject("gone");
    Ref<GameObject> object = go;
    rt.Destroy(go);
    rt.Step();
    EXPECT_EQ(object.Get(), nullptr);  // reading as none stays allowed
    EXPECT_DEATH((void)object->Name(), "handle to a destroyed or missing");
}

TEST(Lifecycle, DestroyingAParentDestroysItsChildrenAndDisablesFirst) {
    Journal j;
    Runtime rt;
    GameObject& parent = rt.CreateGameObject("p");
    parent.AddComponent<Probe>(j, "p");
    GameObject& child = rt.CreateGameObject("c", &parent);
    child.AddComponent<Probe>(j, "c");
    Ref<GameObject> childRef = child;
    rt.Step();
    j.lines.clear();
    rt.DestroyImmediate(parent);
    // Children go before their parent, and each object finishes its own OnDisable and OnDestroy
    // before the next begins. All of it happens inside the call, without a step.
    EXPECT_EQ(j.lines, (Lines{"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_FALSE(childRef);
    rt.Step();
    EXPECT_EQ(rt.Scenes().ActiveScene().ObjectCount(), 0u);
}

TEST(Lifecycle, DisabledComponentStartsWhenEnabled) {
    Journal j;
    Runtime rt;
    GameObject& go = rt.CreateGameObject("a");
    Probe& p = go.AddComponent<Probe>(j, "a");
    p.SetEnabled(false);
    rt.Step();
    // Drops the creation handlers and the OnDisable from above, so that the next step shows only
    // what a disabled component receives: nothing.
    j.lines.clear();
    rt.Step();
    EXPECT_TRUE(j.lines.empty());
    p.SetEnabled(true);
    rt.Step();
    // OnEnable comes from SetEnabled itself and the rest from the step. Awake is not repeated,
    // while Start, held back so far, runs now.
    EXPECT_EQ(j.lines, (Lines{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, PersistentObjectSurvivesASceneLoad) {
    Runtime rt(RuntimeConfig{.buildList = BuildList({"One", "Two"})});
    int builds = 0;
    // Runs once for each scene load, so both scenes get a "scenery" object of their own and builds
    // ends at 2.
    rt.Scenes().SetSceneBuilder([&](Runtime& r, Scene&, std::string&) {
        ++builds;
        r.CreateUnbuilt("scenery");
        return true;
    });
    ASSERT_TRUE(rt.Scenes().LoadSceneNow(0));
    GameObject& keeper = rt.CreateGameObject("keeper");
    rt.DontDestroyOnLoad(keeper);
    // Find returns a raw pointer that may be null, and such a pointer does not turn into a Ref by
    // itself, so the conversion is asked for.
    Ref<GameObject> scenery = Engine::RefTo(rt.Find("scenery"));
    Ref<GameObject> keep = keeper;
    ASSERT_TRUE(scenery);
    rt.Scenes().LoadScene("Two");
    rt.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(rt.Scenes().ActiveScene().Name(), "Two");
    EXPECT_FALSE(scenery);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keep->IsPersistent());
    EXPECT_NE(rt.Find("scenery"), nullptr);  // the new scene's own copy
}

TEST(Lifecycle, FailedSceneBuildKeepsTheOldScene) {
    Journal j;
    Runtime rt(RuntimeConfig{.buildList = BuildList({"Good", "Bad"})});
    rt.Scenes().SetSceneBuilder([&](Runtime& r, Scene& s, std::string& error) {
        GameObject& g = r.CreateUnbuilt(s.Name());
        // The probe is attached before the builder reports failure, yet the journal must stay
        // empty for "Bad". Handlers of unbuilt objects therefore have to wait until the builder
        // has succeeded.
        g.AddComponent<Probe>(j, s.Name());
        if (s.Name() == "Bad") {
            error = "broken";
            return false;
        }
        return true;
    });
    ASSERT_TRUE(rt.Scenes().LoadSceneNow("Good"));
    j.lines.clear();
    std::string error;
    EXPECT_FALSE(rt.Scenes().LoadSceneNow("Bad", &error));
    EXPECT_EQ(error, "broken");
    EXPECT_TRUE(j.lines.empty());  // nothing of the bad scene ran, nothing of the good one stopped
    EXPECT_EQ(rt.Scenes().ActiveScene().Name(), "Good");
    EXPECT_NE(rt.Find("Good"), nullptr);
}

TEST(Lifecycle, FocusAndQuitReachComponents) {
    struct Listener : Component {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    Runtime rt;
    auto& l = rt.CreateGameObject("l").AddComponent<Listener>();
    rt.Step();
    rt.SetApplicationFocus(false);
    rt.Quit();
    // Both calls reach the component directly, with no step in between. Quit also leaves the
    // runtime usable and records the request.
    EXPECT_EQ(l.seen, (std::vector<std::string>{"blur", "quit"}));
    EXPECT_TRUE(rt.QuitRequested());
}

TEST(Lifecycle, MessagesToNamedObjectsArriveOnTheNextFrame) {
    Runtime rt;
    struct Receiver : Component {
        std::string got;
        void Awake() override {
            // Awake runs inside AddComponent, so the handler is registered before the message
            // below is sent.
            RegisterMessage("OnAnswer", [this](const std::string& a) { got = a; });
        }
    };
    auto& r = rt.CreateGameObject("FirebaseRemoteConfig").AddComponent<Receiver>();
    rt.SendMessageToObject("FirebaseRemoteConfig", "OnAnswer", "42");
    EXPECT_EQ(r.got, "");
    rt.Step();
    EXPECT_EQ(r.got, "42");
}
