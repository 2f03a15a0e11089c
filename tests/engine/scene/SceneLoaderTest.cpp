/*
 * Loads scenes from JSON text and files and checks the order of component handlers, the linking of
 * references, the error texts, and loading by name, by index or over several frames. Recorder
 * components write their handler calls to the fixture's journal, and tests compare that list as a
 * whole, so an extra call or a changed order fails. The failure cases share one test body, fed
 * from a table: a good scene runs first, the bad one must be refused, and the good one must go on
 * untouched.
 */
#include "engine/scene/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/scene/TemplateLibrary.h"

namespace SceneTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Stands first in the broken scenes. It is valid in itself, so it would appear in the scene or the
// journal if objects were created before the whole file had been checked.
const char* kWitness = R"({"name": "Witness", "components": [{"type": "Recorder", "m_Label": "witness"}]})";

// An empty argument gives a valid scene without objects.
std::string SceneOf(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

TEST(SceneLoad, CreationHandlersThenNotificationThenFirstFrame) {
    Fixture fx;
    ASSERT_TRUE(fx.Load(SceneOf(R"({"name": "Old", "components": [{"type": "Recorder", "m_Label": "old"}]})"), "A"))
        << fx.Error();
    // The old scene has to run a frame before the journal is cleared; otherwise its own start-up
    // lines would mix with those of the switch.
    fx.Step();
    fx.journal.lines.clear();
    auto loaded = fx.Runtime().Scenes().SceneLoaded.Subscribe(
        [&](Scene& s) { fx.journal.lines.push_back("loaded " + s.Name()); });

    // First and Second name each other as peers. First is created earlier, so its "sees Second"
    // line proves that all objects exist before any Awake runs.
    fx.WriteScene("B", SceneOf(R"(
        {"name": "First", "components": [{"type": "Recorder", "m_Label": "first", "m_Peer": "Second"}],
         "children": [{"name": "Kid", "components": [{"type": "Recorder", "m_Label": "kid"}]}]},
        {"name": "Second", "components": [{"type": "Recorder", "m_Label": "second", "m_Peer": "First"}]})"));
    ASSERT_TRUE(fx.LoadScene("B")) << fx.Error();
    fx.Step();

    // The old scene is taken down completely before the new one wakes. Awake and OnEnable then run
    // as a pair for each object, parent before child and in file order, so Kid comes before
    // Second. Start and Update wait for the next Step and each finish for all objects before the
    // next kind begins.
    EXPECT_THAT(fx.journal.lines,
                ElementsAre("old OnDisable", "old OnDestroy",                         //
                            "first Awake", "first sees Second", "first OnEnable",     //
                            "kid Awake", "kid OnEnable",                              //
                            "second Awake", "second sees First", "second OnEnable",  //
                            "loaded B",                                               //
                            "first Start", "kid Start", "second Start",               //
                            "first Update", "kid Update", "second Update"));
    EXPECT_EQ(fx.Runtime().Scenes().ActiveScene().Name(), "B");
    EXPECT_EQ(fx.Find("Old"), nullptr);
}

TEST(SceneLoad, PersistentObjectSurvivesAndALaterCopyRemovesItself) {
    Fixture fx;
    // ID is a placeholder in both the m_Id value and the label. The search respects case, so the
    // "Id" in m_Id is left alone.
    const std::string manager = R"({"name": "Manager", "components": [
        {"type": "Singleton", "m_Id": ID}, {"type": "Recorder", "m_Label": "manager ID"}]})";
    auto withId = [&](const char* id) {
        std::string s = manager;
        // The loop ends when no placeholder is left, which needs an id that does not itself
        // contain "ID".
        for (size_t at; (at = s.find("ID")) != std::string::npos;) s.replace(at, 2, id);
        return SceneOf(s);
    };
    ASSERT_TRUE(fx.Load(withId("1"), "A")) << fx.Error();
    fx.Step();
    ASSERT_TRUE(fx.Load(withId("2"), "B")) << fx.Error();
    fx.Step(2);

    // The first manager must be the one that stays, although the second belongs to the scene
    // loaded last.
    auto all = fx.Runtime().FindObjectsOfType<Singleton>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->m_Id, 1);
    EXPECT_TRUE(all[0]->GetGameObject().IsPersistent());
    // Manager 2 wakes, is enabled and then removed, so it never gets a Start. Manager 1 has a
    // single Update line although three frames ran, so the line marks its first update and not
    // each one.
    EXPECT_THAT(fx.journal.lines,
                ElementsAre("manager 1 Awake", "manager 1 OnEnable", "manager 1 Start", "manager 1 Update",
                            "manager 2 Awake", "manager 2 OnEnable", "manager 2 OnDisable", "manager 2 OnDestroy"));
}

TEST(SceneLoad, ReferencesResolveForwardAndAllFieldsAreReadBeforeAwake) {
    Fixture fx;
    // A refers to "kid" and "b" before either appears in the file, and "kid" is nested one level
    // down. B is inactive and its Spinner disabled, so references must also reach objects that are
    // not running.
    ASSERT_TRUE(fx.Load(SceneOf(R"(
        {"id": "a", "name": "A", "components": [
            {"type": "Linker", "m_Target": {"ref": "kid"}, "m_Spinner": {"ref": "b"}}]},
        {"id": "b", "name": "B", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "layer": 5, "tag": "Wheel", "active": false,
         "components": [{"type": "Spinner", "m_Speed": 7, "enabled": false}],
         "children": [{"id": "kid", "name": "Kid", "position": [1, 0, 0]}]})")))
        << fx.Error();
    auto* linker = fx.Get<Linker>("A");
    GameObject* b = fx.Find("B");
    ASSERT_TRUE(linker && b);
    EXPECT_EQ(linker->m_Target.Get(), fx.Find("Kid"));
    EXPECT_EQ(linker->m_Spinner.Get(), b->GetComponent<Spinner>());
    // Linker saw the speed of 7 during its own Awake, although B stands later in the file: field
    // values are filled in for all objects before the first handler runs.
    EXPECT_EQ(linker->m_SpeedSeenInAwake, 7);

    EXPECT_FALSE(b->ActiveSelf());
    // Kid has no active flag of its own; it is inactive through its parent.
    EXPECT_FALSE(fx.Find("Kid")->ActiveInHierarchy());
    EXPECT_FALSE(b->GetComponent<Spinner>()->Enabled());
    EXPECT_EQ(b->Layer(), 5);
    EXPECT_EQ(b->Tag(), "Wheel");
    Vector3 kid = fx.Find("Kid")->GetTransform().Position();  // (1,0,0) scaled by 2, turned 90 about y
    // Worked out: (1, 0, 0) doubled is (2, 0, 0), the quarter turn about y makes it (0, 0, -2),
    // and adding B's position (1, 2, 3) gives (1, 2, 1).
    EXPECT_NEAR(kid.x, 1, 1e-4);
    EXPECT_NEAR(kid.y, 2, 1e-4);
    EXPECT_NEAR(kid.z, 1, 1e-4);
}

// One broken scene and what its error must say. The name becomes part of the test's name, so it
// may hold only letters and digits, and no two cases may share one.
struct BadCase {
    const char* name;
    std::string objects;  // after the witness; the whole file when it does not start with '{'
    // Pairs of template name and JSON text, written to disk before the scene is loaded.
    std::vector<std::pair<std::string, std::string>> templates;
    std::vector<std::string> expected;  // parts of the error
};

class BadSceneTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSceneTest, FailsNamingTheCauseAndLeavesTheOldSceneRunning) {
    const BadCase& c = GetParam();
    Fixture fx;
    // Templates must exist before the load, or the case would fail for a missing file instead of
    // its own fault.
    for (auto& [name, text] : c.templates) fx.WriteTemplate(name, text);
    ASSERT_TRUE(fx.Load(SceneOf(R"({"name": "Keeper", "components": [{"type": "Recorder", "m_Label": "keeper"}]})"),
                        "Good"))
        << fx.Error();
    fx.Step();
    const auto before = fx.journal.lines;

    // The witness takes index 0, so the first object of a case is objects[1] in the error paths.
    // The BadJson case also starts with '{' and is wrapped like the others; its text stays invalid
    // inside the wrapping. NotASceneFile starts with '[' and is written as it stands.
    const std::string file = c.objects[0] == '{' ? SceneOf(std::string(kWitness) + ", " + c.objects) : c.objects;
    EXPECT_FALSE(fx.Load(file, "Bad"));
    for (const auto& part : c.expected) EXPECT_THAT(fx.Error(), HasSubstr(part));

    // An unchanged journal shows two things: nothing from the bad file woke up, and Keeper was
    // neither disabled nor destroyed to make room for it.
    EXPECT_EQ(fx.journal.lines, before) << "a handler ran";
    EXPECT_EQ(fx.Runtime().Scenes().ActiveScene().Name(), "Good");
    EXPECT_EQ(fx.Find("Witness"), nullptr);
    // One more frame shows that the old scene still runs after the refusal and that nothing was
    // left queued to disturb it.
    fx.Step();
    ASSERT_NE(fx.Find("Keeper"), nullptr);
    EXPECT_TRUE(fx.Find("Keeper")->GetComponent<Recorder>()->IsActiveAndEnabled());
    EXPECT_EQ(fx.journal.lines, before);
}

// The id "front" belongs to the template. A reference to it from the scene counts as dangling, and
// the override case asks for "Back", a name the template does not have.
const std::pair<std::string, std::string> kCart{
    "Cart", R"({"name": "Cart", "children": [{"id": "front", "name": "Front"}]})"};

// Numbers fail at different stages. 1e999 does not fit a double and stops the parser, so the
// message speaks of invalid JSON and gives a path; 1e300 parses but is too large for its field, so
// object, component and field are named. 4294967297 is 2^32 + 1, which would turn into 1 if it
// were cut to 32 bits. A fault inside a template names the scene object first and then the
// template's file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"UnknownComponentType",
                R"({"id": "x", "name": "X", "components": [{"type": "Nope"}]})",
                {},
                {"scenes/Bad.json: object 'X' (id x): unknown component type 'Nope'"}},
        BadCase{"DanglingReference",
                R"({"id": "x", "name": "X", "components": [{"type": "Linker", "m_Target": {"ref": "ghost"}}]})",
                {},
                {"scenes/Bad.json: object 'X' (id x), component Linker, field m_Target: dangling reference to id "
                 "'ghost'"}},
        BadCase{"ReferenceToAnIdInsideATemplate",
                R"({"template": "Cart"}, {"name": "X", "components": [{"type": "Linker", "m_Target": {"ref": "front"}}]})",
                {kCart},
                {"object 'X', component Linker, field m_Target: dangling reference to id 'front'"}},
        BadCase{"ReferencedObjectLacksTheComponent",
                R"({"id": "x", "name": "X", "components": [{"type": "Linker", "m_Spinner": {"ref": "x"}}]})",
                {},
                {"component Linker, field m_Spinner: the referenced object 'x' has no such component"}},
        BadCase{"FieldOfTheWrongType",
                R"({"id": "chair3", "name": "Chair 3", "components": [{"type": "Spinner", "m_Speed": "fast"}]})",
                {},
                {"scenes/Bad.json: object 'Chair 3' (id chair3), component Spinner, field m_Speed: expected a number, "
                 "found string"}},
        BadCase{"UnknownField",
                R"({"id": "x", "name": "X", "components": [{"type": "Spinner", "m_Sped": 1}]})",
                {},
                {"scenes/Bad.json: object 'X' (id x), component Spinner: unknown field 'm_Sped'"}},
        BadCase{"UnknownObjectKey", R"({"id": "x", "name": "X", "positon": [0, 0, 0]})", {},
                {"scenes/Bad.json: object 'X' (id x): unknown key 'positon'"}},
        BadCase{"BadPose", R"({"name": "X", "position": [1, 2]})", {},
                {"object 'X', field position: expected [x, y, z], found array"}},
        BadCase{"DuplicateId", R"({"id": "x", "name": "X"}, {"id": "x", "name": "Y"})", {},
                {"object 'Y' (id x): id 'x' is used twice"}},
        BadCase{"BadJson", R"({"objects": [{"name": "X",)", {}, {"scenes/Bad.json: invalid JSON"}},
        BadCase{"NumberOutOfRange",
                R"({"name": "X", "components": [{"type": "Spinner", "m_Speed": 1e999}]})",
                {},
                {"scenes/Bad.json: invalid JSON",
                 "number overflow parsing '1e999' at field \"objects[1].components[0].m_Speed\""}},
        BadCase{"NumberTooLargeForItsField",
                R"({"name": "X", "components": [{"type": "Spinner", "m_Speed": 1e300}]})",
                {},
                {"object 'X', component Spinner, field m_Speed: 1e+300 is out of range"}},
        BadCase{"IntegerTooLargeForItsField",
                R"({"name": "X", "components": [{"type": "Singleton", "m_Id": 4294967297}]})",
                {},
                {"object 'X', component Singleton, field m_Id: 4294967297 is out of range"}},
        BadCase{"NestedTooDeep",
                R"({"name": "X", "components": [{"type": "Spinner", "m_Speed": )" + std::string(100000, '[') +
                    std::string(100000, ']') + "}]}",
                {},
                {"scenes/Bad.json: invalid JSON: nested deeper than 256 levels at field "
                 "\"objects[1].components[0].m_Speed"}},
        BadCase{"NumberOutOfRangeInATemplate",
                R"({"template": "Huge"})",
                {{"Huge", R"({"name": "H", "position": [0, -1e400, 0]})"}},
                {"templates/Huge.json: invalid JSON: number overflow parsing '-1e400' at field \"position[1]\""}},
        BadCase{"NotASceneFile", R"([1, 2])", {}, {"scenes/Bad.json: expected {\"objects\": [...]}"}},
        BadCase{"MissingTemplate", R"({"template": "Ghost", "id": "g"})", {},
                {"scenes/Bad.json: object 'Ghost' (id g)", "templates/Ghost.json"}},
        BadCase{"MissingTemplateInAField",
                R"({"name": "X", "components": [{"type": "Linker", "m_Spawn": "Ghost"}]})",
                {},
                {"object 'X', component Linker, field m_Spawn: template 'Ghost': cannot read templates/Ghost.json"}},
        BadCase{"BadFieldInsideATemplate",
                R"({"template": "Broken", "id": "t"})",
                {{"Broken", R"({"name": "Inner", "components": [{"type": "Spinner", "m_Speed": true}]})"}},
                {"scenes/Bad.json: object 'Broken' (id t): templates/Broken.json: object 'Inner', component Spinner, "
                 "field m_Speed: expected a number, found boolean"}},
        BadCase{"TemplateCycle", R"({"template": "Loop"})",
                {{"Loop", R"({"name": "L", "children": [{"template": "Loop"}]})"}},
                {"template cycle Loop -> Loop"}},
        BadCase{"OverrideOfAMissingChild",
                R"({"template": "Cart", "overrides": [{"object": "Back", "type": "Spinner", "m_Speed": 1}]})",
                {kCart},
                {"template 'Cart' has no object 'Back'"}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(SceneLoad, AsyncLoadCompletesNextFrameAndWaitsForActivation) {
    Fixture fx;
    fx.WriteScene("A", SceneOf(R"({"name": "InA"})"));
    fx.WriteScene("B", SceneOf(R"({"name": "InB"})"));
    ASSERT_TRUE(fx.LoadScene("A"));
    SceneManager& scenes = fx.Runtime().Scenes();

    // The call only queues the load: the operation is not done and A stays active until the next
    // Step.
    auto op = scenes.LoadSceneAsync("B");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes.ActiveScene().Name(), "A");
    fx.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed) << op->error;
    EXPECT_EQ(scenes.ActiveScene().Name(), "B");
    EXPECT_NE(fx.Find("InB"), nullptr);

    auto held = scenes.LoadSceneAsync("A");
    // Must be set before the next Step, which would otherwise activate the scene.
    held->allowSceneActivation = false;
    fx.Step(3);
    EXPECT_FALSE(held->isDone);
    // Progress waits at 0.9 while activation is held back, so code that waits for 1 before
    // allowing it would wait forever.
    EXPECT_FLOAT_EQ(held->progress, 0.9f);
    EXPECT_EQ(scenes.ActiveScene().Name(), "B");
    held->allowSceneActivation = true;
    // One frame is enough once activation is allowed.
    fx.Step();
    EXPECT_TRUE(held->isDone);
    EXPECT_EQ(scenes.ActiveScene().Name(), "A");

    auto missing = scenes.LoadSceneAsync("Nowhere");
    fx.Step();
    // A failed load is done as well, so isDone alone does not mean success; failed has to be
    // checked too. The active scene stays as it was.
    EXPECT_TRUE(missing->isDone);
    EXPECT_TRUE(missing->failed);
    EXPECT_THAT(missing->error, HasSubstr("scenes/Nowhere.json: cannot read the file"));
    EXPECT_EQ(scenes.ActiveScene().Name(), "A");
}

TEST(SceneLoad, BuildListByIndexAndName) {
    Fixture fx;
    fx.WriteScene("Splash", SceneOf(""));
    fx.WriteScene("Salon", SceneOf(R"({"name": "Chair"})"));
    // The position in this list is the build index: Splash is 0 and Salon is 1.
    fx.Write("scenes/build.json", R"({"scenes": ["Splash", "Salon"]})");
    // Install reads the build list, so the file has to be written first.
    ASSERT_TRUE(SceneLoader::Install(fx.Runtime(), fx.ContentDir()));
    SceneManager& scenes = fx.Runtime().Scenes();
    EXPECT_EQ(scenes.GetBuildList().Names(), (std::vector<std::string>{"Splash", "Salon"}));

    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow(1, &error)) << error;
    EXPECT_EQ(scenes.ActiveScene().Name(), "Salon");
    EXPECT_EQ(scenes.ActiveScene().BuildIndex(), 1);
    EXPECT_NE(fx.Find("Chair"), nullptr);
    ASSERT_TRUE(scenes.LoadSceneNow("Splash", &error)) << error;
    // Loading by name finds the same index as the list gives, here 0.
    EXPECT_EQ(scenes.ActiveScene().BuildIndex(), 0);
    // With two scenes the valid indices are 0 and 1, so 2 is the first one outside.
    EXPECT_FALSE(scenes.LoadSceneNow(2, &error));
    EXPECT_THAT(error, HasSubstr("build index 2"));

    // A number among the names makes Install fail as a whole. The list from the earlier install
    // stays, with both its entries, and is not cut down to the part that could be read.
    fx.Write("scenes/build.json", R"({"scenes": ["Splash", 3]})");
    EXPECT_FALSE(SceneLoader::Install(fx.Runtime(), fx.ContentDir()));
    EXPECT_EQ(scenes.GetBuildList().Count(), 2u);
}

}  // namespace
}  // namespace SceneTest
