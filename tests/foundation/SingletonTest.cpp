/*
 * Checks the life cycle of the two singleton bases and the start order of managers under TarvoSDK.
 * SingletonInstance creates its object on demand and keeps it across scene loads, while
 * SingletonMB only finds what the current scene holds. The test components write to globals, since
 * the runtime creates them and a test has no other hold on each call. SetUp clears those globals
 * and registers the kinds before a scene can name them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/DBManager.h"
#include "foundation/ITarvoManager.h"
#include "foundation/SingletonInstance.h"
#include "foundation/SingletonMB.h"

using namespace Tarvo::Tech;

namespace {

struct Counts {
    int awake = 0, enable = 0, disable = 0;
};
Counts g_Counts;
std::vector<std::string> g_InitOrder;

class Keeper : public SingletonInstance<Keeper> {
protected:
    void OnSingletonAwake() override { ++g_Counts.awake; }
    void OnSingletonEnable() override { ++g_Counts.enable; }
    void OnSingletonDisable() override { ++g_Counts.disable; }
};

class SceneBoss : public SingletonMB<SceneBoss> {};

// The letter makes each instantiation a separate type, so managers can be registered and looked up
// apart while sharing one body.
template <char Name>
class Manager : public Engine::Component, public ITarvoManager {
public:
    void Init() override { g_InitOrder.push_back(std::string(1, Name)); }
};
// Appears in no scene, so looking it up must throw.
class Unregistered : public Engine::Component, public ITarvoManager {
public:
    void Init() override {}
};

class SingletonTest : public testing::Test {
protected:
    void SetUp() override {
        // Globals outlive the fixture, so counts from an earlier test would otherwise carry over.
        g_Counts = {};
        g_InitOrder.clear();
        fx.Start();
        auto& registry = fx.Runtime().Components();
        registry.Register<Keeper>("Keeper");
        registry.Register<SceneBoss>("SceneBoss");
        registry.Register<Manager<'A'>>("ManagerA");
        registry.Register<Manager<'B'>>("ManagerB");
        registry.Register<Manager<'C'>>("ManagerC");
    }

    FoundationFixture fx;
};

}  // namespace

TEST_F(SingletonTest, PersistentSingletonIsCreatedOnDemandNamedAfterItsTypeAndSurvivesSceneLoads) {
    ASSERT_TRUE(fx.Load("First", R"({"objects": [{"name": "Floor"}]})"));
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetGameObject().Name(), "Keeper");
    EXPECT_EQ(Keeper::Instance(), keeper);
    // The second Instance call must return the first object, not add another.
    EXPECT_EQ(fx.Runtime().FindObjectsOfType<Keeper>().size(), 1u);

    ASSERT_TRUE(fx.Load("Second", R"({"objects": [{"name": "Wall"}]})"));
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_TRUE(keeper->GetGameObject().IsPersistent());
    EXPECT_EQ(g_Counts.awake, 1);
}

TEST_F(SingletonTest, CopyArrivingWithASceneDestroysItselfWithoutItsSubclassSteps) {
    // The keeper has to exist before the load; otherwise the scene's copy would be the first
    // instance and would stay.
    Keeper* keeper = Keeper::Instance();
    ASSERT_EQ(g_Counts.awake, 1);
    ASSERT_EQ(g_Counts.enable, 1);
    ASSERT_TRUE(fx.Load("WithCopy", R"({"objects": [{"name": "Copy", "components": [{"type": "Keeper"}]}]})"));
    fx.Runtime().Step();
    EXPECT_EQ(fx.Runtime().FindIncludingInactive("Copy"), nullptr);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(g_Counts.awake, 1);
    EXPECT_EQ(g_Counts.enable, 1);
    // The copy skips the disable hook as well, so a subclass never tears down what it did not set
    // up.
    EXPECT_EQ(g_Counts.disable, 0);
}

TEST_F(SingletonTest, SceneSingletonIsNullInASceneWithoutOneAndIsNeverCreated) {
    ASSERT_TRUE(fx.Load("Without", R"({"objects": [{"name": "Floor"}]})"));
    EXPECT_EQ(SceneBoss::Instance(), nullptr);
    // Passing true includes inactive objects, so one created and then hidden would also be found.
    EXPECT_TRUE(fx.Runtime().FindObjectsOfType<SceneBoss>(true).empty());

    ASSERT_TRUE(fx.Load("With", R"({"objects": [{"name": "Boss", "components": [{"type": "SceneBoss"}]}]})"));
    ASSERT_NE(SceneBoss::Instance(), nullptr);
    ASSERT_TRUE(fx.Load("Without", R"({"objects": [{"name": "Floor"}]})"));
    EXPECT_EQ(SceneBoss::Instance(), nullptr);
}

TEST_F(SingletonTest, ManagerRegistryStartsItsManagersInChildOrder) {
    // The object names contradict their positions on purpose: "Second" is the first child, so C
    // starts first. The child without a manager is passed over.
    ASSERT_TRUE(fx.Load("Start", R"({"objects": [{"name": "TarvoSDK", "components": [{"type": "TarvoSDK"}], "children": [
        {"name": "Second", "components": [{"type": "ManagerC"}]},
        {"name": "Plain"},
        {"name": "First", "components": [{"type": "ManagerA"}]},
        {"name": "Third", "components": [{"type": "ManagerB"}]}]}]})"))
        << fx.Error();
    EXPECT_EQ(g_InitOrder, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(TarvoSDK::Instance()->GetManager<Manager<'A'>>().GetGameObject().Name(), "First");
    EXPECT_THROW(TarvoSDK::Instance()->GetManager<Unregistered>(), std::out_of_range);

    // A repeated Init must not start the managers again, so the list stays at three.
    TarvoSDK::Instance()->Init();
    EXPECT_EQ(g_InitOrder.size(), 3u);
}

// The list names b before a, the reverse of the children, and its refs point to ids declared
// further down in the same scene.
TEST_F(SingletonTest, ConfiguredManagerListOverridesChildOrder) {
    ASSERT_TRUE(fx.Load("Start", R"({"objects": [{"name": "TarvoSDK",
        "components": [{"type": "TarvoSDK", "m_ManagerTransforms": [{"ref": "b"}, {"ref": "a"}]}], "children": [
        {"id": "a", "name": "A", "components": [{"type": "ManagerA"}]},
        {"id": "b", "name": "B", "components": [{"type": "ManagerB"}]}]}]})"))
        << fx.Error();
    EXPECT_EQ(g_InitOrder, (std::vector<std::string>{"B", "A"}));
}
