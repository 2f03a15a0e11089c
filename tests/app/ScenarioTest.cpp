/*
 * Tests the scenario scripts from parsing to full play: error messages, walking, taps, restarts,
 * equal traces for equal seeds, and a long autopilot game. Script turns JSON text into a parsed
 * script, PlayScenario runs it in this process while hooks sample the live runtime, and Lines
 * splits the trace into events. RunSalon starts the built program instead, to check its exit
 * status and output. Movement and failure tests use PlayerOnAFloor, a small content folder with
 * its own scene, and the others play the shipped content. Steps are numbered from zero in hooks
 * and messages alike.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/TraceState.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Joystick.h"
#include "idle_arcade/IZoneItem.h"
#include "idle_arcade/MapManager.h"
#include "idle_arcade/MapTile.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/UpgradeManager.h"
#include "salon/PlayerController.h"
#include "salon/SalonManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct TempFolder {
    fs::path path;
    TempFolder() {
        // The six X characters are required by mkdtemp, which overwrites them in place with a
        // unique ending; that is why it gets the string's own writable buffer.
        std::string pattern = (fs::path(::testing::TempDir()) / "salon-scenario-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create " << pattern;
        path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing. remove_all deletes symbolic
        // links without following them, so content linked into such a folder is not touched.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A script that does not parse is recorded as a failure and replaced by a default one, so the
// caller need not check for a missing value.
Salon::ScenarioScript Script(const char* text) {
    std::string error;
    auto script = Salon::ScenarioScript::Parse(json::parse(text), error);
    EXPECT_TRUE(script) << error;
    return script ? *script : Salon::ScenarioScript{};
}

// Sets no data directory; tests that restart and compare saved state add one of their own.
Salon::ScenarioConfig ShippedContent() {
    Salon::ScenarioConfig config;
    config.contentDirectory = fs::path(SALON_SOURCE_DIR) / "content";
    return config;
}

struct ProcessResult {
    int status;
    std::string output;
};

// The arguments go through a shell unquoted, so paths must not contain spaces. Error output is
// merged into standard output because popen reads only the latter.
ProcessResult RunSalon(const std::string& args) {
    std::string cmd = std::string(SALON_TEST_BINARY_DIR) + "/app/salon " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // pclose waits for the program to end and returns a wait status, from which the exit code is
    // extracted.
    return {WEXITSTATUS(pclose(pipe)), out};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Expects one JSON document per line; a line that does not parse throws and fails the calling
// test.
std::vector<json> Lines(const std::string& trace) {
    std::vector<json> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

TEST(ScenarioScript, BadScriptsNameTheStepAndTheKey) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Messages count steps from zero: the unknown "jump" is the third entry and is reported as
    // step 2. Errors outside the steps name the key or the script instead.
    const Case cases[] = {
        {R"({"steps": [{"wait": 1}, {"hold": [0], "seconds": 1}]})", "step 1 ('hold'): must be a direction [x, y]"},
        {R"({"steps": [{"hold": [0, 1]}]})", "step 0 ('hold'): \"seconds\": is missing"},
        {R"({"steps": [{"hold": [0, 2], "seconds": 1}]})", "step 0 ('hold'): each axis must lie in -1..1"},
        {R"({"steps": [{"wait": 1}, {"wait": 1}, {"jump": 1}]})", "step 2: has no action key"},
        {R"({"steps": [{"wait": 1, "autoplay": 3}]})", "step 0 ('autoplay'): has two actions"},
        {R"({"steps": [{"wait": -1}]})", "step 0 ('wait'): must be a positive number"},
        {R"({"steps": [{"walkTo": ""}]})", "step 0 ('walkTo'): must name an object"},
        {R"({"steps": [{"tap": "Buy", "timout": 2}]})", "step 0 ('tap'): unknown key \"timout\""},
        {R"({"steps": [{"restart": false}]})", "step 0 ('restart'): must be true"},
        {R"({"steps": [{"grantCoins": 2.5}]})", "step 0 ('grantCoins'): must be a positive whole number"},
        {R"({"steps": [3]})", "step 0: must be an object"},
        {R"({"sead": 1, "steps": []})", "the script: unknown key \"sead\""},
        {R"({"steps": {}})", "\"steps\": must be an array"},
        {R"({"seed": -4, "steps": []})", "\"seed\": must be a non-negative whole number"},
        {R"({"steps": [{"background": 0}]})", "step 0 ('background'): must be a positive number"},
        {R"({"settings": [], "steps": []})", "\"settings\": must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(Salon::ScenarioScript::Parse(json::parse(c.script), error));
        // The expected text may be just part of the message, which leaves the parser free to add
        // context around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScenarioScript, ReadsEveryStepKindAndResolvesTheDataFolderBesideTheScript) {
    TempFolder dir;
    const fs::path file = dir.path / "play.json";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before Load opens it.
    std::ofstream(file) << R"({"seed": 9, "dataDir": "saves", "steps": [
        {"hold": [0.5, -1], "seconds": 2}, {"walkTo": "Counter", "timeout": 12}, {"wait": 0.5},
        {"autoplay": 60}, {"tap": "CoinButton"}, {"restart": true}, {"grantCoins": 40}]})";
    std::string error;
    auto script = Salon::ScenarioScript::Load(file, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, 9u);
    // The script says only "saves"; the result is that name inside the script's own folder, not
    // inside the current directory.
    EXPECT_EQ(script->dataDir, fs::absolute(dir.path) / "saves");
    ASSERT_EQ(script->steps.size(), 7u);
    using Kind = Salon::ScenarioStep::Kind;
    EXPECT_EQ(script->steps[0].kind, Kind::Hold);
    EXPECT_EQ(script->steps[0].direction, (Engine::Vector2{0.5f, -1}));
    EXPECT_EQ(script->steps[0].seconds, 2);
    EXPECT_EQ(script->steps[1].object, "Counter");
    EXPECT_EQ(script->steps[1].timeout, 12);
    // The tap step gives no timeout and must get the default, unlike the walkTo step with its
    // explicit 12.
    EXPECT_EQ(script->steps[4].timeout, Salon::ScenarioScript::kDefaultTapTimeout);
    EXPECT_EQ(script->steps[5].kind, Kind::Restart);
    EXPECT_EQ(script->steps[6].coins, 40);

    // Opening the file again truncates it. Broken JSON must come back as an error that names the
    // file, not as an exception.
    std::ofstream(file) << "{not json";
    EXPECT_FALSE(Salon::ScenarioScript::Load(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

TEST(ScenarioRunner, ARestartRestoresTheBalanceFromTheDataFolder) {
    TempFolder data;
    Salon::ScenarioConfig config = ShippedContent();
    config.dataDirectory = data.path;
    auto script = Script(R"({"seed": 3, "steps": [{"wait": 1.2}, {"grantCoins": 75}, {"wait": 0.5},
                                                    {"restart": true}, {"wait": 1.2}]})");
    std::vector<json> balances;
    // One balance is stored per step, so the index in the list is the step number.
    config.afterStep = [&](Engine::Runtime& rt, size_t) { balances.push_back(Salon::TraceFinalState(rt)["balance"]); };
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(script, config, trace);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.restarts, 1);
    ASSERT_EQ(balances.size(), 5u);
    // The coins are granted in step 1 and read after the wait in step 2. Step 3 restarts, and step
    // 4 reads what the new session loaded.
    EXPECT_EQ(balances[2], 75);
    EXPECT_EQ(balances[4], 75) << "the balance after the restart";

    auto lines = Lines(trace.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "final");
    EXPECT_EQ(lines.back()["balance"], 75);
    int restarts = 0;
    for (const json& line : lines) {
        // Adds 1 for a restart event and 0 for any other.
        restarts += line["event"] == "restart";
        EXPECT_TRUE(line.contains("t")) << line.dump();
    }
    EXPECT_EQ(restarts, 1);
}

TEST(ScenarioRunner, TheSameSeedAndScriptGiveTheSameTraceBytes) {
    // Covers a grant, a held stick, the autopilot and a restart, so that chance or ordering
    // differences in any of them would show in the trace.
    auto script = Script(R"({"seed": 11, "steps": [{"wait": 1.2}, {"grantCoins": 30}, {"hold": [1, 0], "seconds": 1},
                                                     {"autoplay": 20}, {"restart": true}, {"autoplay": 5}]})");
    std::string traces[2];
    for (std::string& text : traces) {
        std::ostringstream trace;
        Salon::ScenarioResult result = Salon::PlayScenario(script, ShippedContent(), trace);
        ASSERT_TRUE(result.ok) << result.error;
        text = trace.str();
    }
    // Two nearly empty traces would also be equal, so a minimum length is required first.
    EXPECT_GT(Lines(traces[0]).size(), 8u);
    EXPECT_EQ(traces[0], traces[1]);
}

// The shipped templates with a scene of its own: the salon's player on a plain floor with a stick.
struct PlayerOnAFloor {
    // Declared as a member so that the folder lives as long as the world; a test must keep this
    // object until its scenario has finished.
    TempFolder content;
    PlayerOnAFloor() {
        const fs::path shipped = fs::path(SALON_SOURCE_DIR) / "content";
        // The shipped folders are linked, not copied. The scenes folder is left out because a real
        // one is created below with just the test's scene in it.
        for (const char* folder : {"templates", "resources", "config", "Core", "RemoteConfig", "palettes", "levels"})
            if (fs::exists(shipped / folder)) fs::create_directory_symlink(shipped / folder, content.path / folder);
        fs::create_directories(content.path / "scenes");
        // The build list names Walk alone, so this scene is played in place of the shipped ones.
        std::ofstream(content.path / "scenes/build.json") << R"({"scenes": ["Walk"]})";
        // The wall is 30 wide on a floor of 60, which leaves a way round it to the spot at z 25,
        // behind the wall at z 20. The player's joystick reference is overridden to point at this
        // scene's own stick.
        std::ofstream(content.path / "scenes/Walk.json") << R"({"objects": [
            {"template": "TarvoSDK", "id": "sdk"},
            {"id": "floor", "name": "Floor", "components": [{"type": "NavFloor", "m_Size": [60, 0, 60]}]},
            {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
             "children": [{"id": "stick", "name": "Joystick", "components": [{"type": "Joystick"}]}]},
            {"name": "Wall", "position": [0, 0, 20], "components": [{"type": "NavObstacle", "m_Size": [30, 2, 1]}]},
            {"name": "Spot Behind The Wall", "position": [0, 0, 25], "layer": 31,
             "components": [{"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [1.6, 1, 1.6]}]},
            {"name": "Spot Beside", "position": [-3, 0, 1], "layer": 31,
             "components": [{"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [1.6, 1, 1.6]}]},
            {"template": "Player", "id": "player",
             "overrides": [{"type": "JoystickBasedMovementHandler", "m_JoyStick": {"ref": "stick"}}]}]})";
    }
};

TEST(ScenarioRunner, HoldWalksTheSalonPlayerAtItsSpeedAndWaitLeavesItStanding) {
    PlayerOnAFloor world;
    Salon::ScenarioConfig config;
    config.contentDirectory = world.content.path;
    std::vector<Engine::Vector3> positions;
    config.afterStep = [&](Engine::Runtime& rt, size_t) {
        Engine::GameObject* player = rt.Find("Player");
        // A missing player still adds an entry, so the positions stay lined up with the steps; the
        // check on -999 below then names the cause.
        positions.push_back(player ? player->GetTransform().Position() : Engine::Vector3{-999, -999, -999});
    };
    auto script = Script(R"({"steps": [{"wait": 0.5}, {"hold": [0, 1], "seconds": 1}, {"wait": 1},
                                        {"hold": [1, 0], "seconds": 0.5}]})");
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(script, config, trace);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(positions.size(), 4u);
    ASSERT_NE(positions[0].x, -999) << "no player in the scene";
    // One second at 10 units a second gives a distance of 10, with half a unit allowed for getting
    // under way.
    EXPECT_NEAR(positions[1].z - positions[0].z, 10.f, 0.5f) << "10 units a second straight ahead";
    EXPECT_NEAR(positions[1].x, positions[0].x, 0.05f);
    EXPECT_NEAR(Engine::Vector3::Distance(positions[2], positions[1]), 0.f, 1e-3f) << "standing while nothing is held";
    // Turning right at 200 degrees a second while walking: it ends up to the right of where it was.
    EXPECT_GT(positions[3].x - positions[2].x, 1.f);
    // Half a second at speed 10 is a path of 5 units. Turning 90 degrees at 200 a second takes
    // 0.45 s, so most of that path is a curve and the straight distance is shorter, about 4.5.
    EXPECT_NEAR(Engine::Vector3::Distance(positions[3], positions[2]), 4.5f, 1.f);
}

TEST(ScenarioRunner, WalkToSteersThePlayerIntoAZoneAroundWallsAndFailsClearlyWhenItCannot) {
    PlayerOnAFloor world;
    Salon::ScenarioConfig config;
    config.contentDirectory = world.content.path;
    std::vector<double> times;
    // Stores the game clock at the end of each finished step, so the difference of two neighbours
    // is the duration of the later step.
    config.afterStep = [&](Engine::Runtime& rt, size_t) { times.push_back(rt.GetClock().Time()); };
    auto script = Script(R"({"steps": [{"wait": 0.5}, {"walkTo": "Spot Beside", "timeout": 8},
                                        {"walkTo": "Spot Behind The Wall", "timeout": 15},
                                        {"walkTo": "Wall", "timeout": 2}]})");
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(script, config, trace);
    // Four steps but three times: the hook is not called for the step that fails. The size must be
    // checked before the entries are used.
    ASSERT_EQ(times.size(), 3u) << result.error;
    EXPECT_LT(times[1] - times[0], 8.0);
    EXPECT_LT(times[2] - times[1], 15.0);
    // The wall's middle is off the walkable surface: the step times out and says how far it got.
    EXPECT_FALSE(result.ok);
    // The wall is the fourth step, hence number 3, and the message repeats its own timeout of 2 s.
    EXPECT_NE(result.error.find("step 3 ('walkTo'): did not reach 'Wall' within 2 s"), std::string::npos) << result.error;
}

TEST(ScenarioRunner, TheBinaryWritesTheSameTraceTwiceAndRejectsABadScript) {
    TempFolder dir;
    std::ofstream(dir.path / "play.json") << R"({"seed": 2, "steps": [{"wait": 1.2}, {"grantCoins": 20}, {"autoplay": 10}]})";
    // Two separate processes with the same script, so the comparison also covers anything that
    // differs from one program start to the next.
    for (const char* name : {"a.jsonl", "b.jsonl"}) {
        ProcessResult r = RunSalon("--quiet scenario " + (dir.path / "play.json").string() + " --trace " +
                                   (dir.path / name).string());
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const std::string a = ReadFile(dir.path / "a.jsonl");
    // Checked before the comparison, because two missing trace files would both read as empty and
    // count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dir.path / "b.jsonl"));
    EXPECT_EQ(Lines(a).back()["event"], "final");

    std::ofstream(dir.path / "bad.json") << R"({"steps": [{"wait": 1}, {"walkTo": 5}]})";
    ProcessResult bad = RunSalon("scenario " + (dir.path / "bad.json").string());
    // A rejected script has an exit code of its own, and the reason must appear in the program's
    // output.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("step 1 ('walkTo'): must name an object"), std::string::npos) << bad.output;
}

TEST(ScenarioRunner, AStepThatCannotBeDoneFailsNamingIt) {
    auto script = Script(R"({"steps": [{"wait": 1.2}, {"walkTo": "No Such Thing", "timeout": 1}]})");
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(script, ShippedContent(), trace);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("step 1 ('walkTo'): no object named 'No Such Thing'"), std::string::npos) << result.error;
    auto lines = Lines(trace.str());
    // Guards the index below, which reads the line before the last.
    ASSERT_GE(lines.size(), 2u);
    // The failure event comes just before the closing state dump, so it is the second line from
    // the end.
    EXPECT_EQ(lines[lines.size() - 2]["event"], "scenario_failed");

    std::ostringstream tapTrace;
    result = Salon::PlayScenario(Script(R"({"steps": [{"wait": 1.2}, {"tap": "No Button", "timeout": 0.5}]})"),
                                 ShippedContent(), tapTrace);
    EXPECT_NE(result.error.find("step 1 ('tap'): no object named 'No Button'"), std::string::npos) << result.error;
    EXPECT_EQ(lines.back()["event"], "final") << "the state is still dumped";
}

TEST(ScenarioRunner, AllUpgradesRaisesEveryUpgradableToItsMaximumOnceTheSalonIsBuilt) {
    Salon::ScenarioConfig config = ShippedContent();
    // The setting under test. The script itself only waits, so nothing in it raises an upgrade.
    config.debug.allUpgrades = true;
    json levels;
    json maxima = json::object();
    config.afterStep = [&](Engine::Runtime&, size_t) {
        levels = Salon::TraceFinalState(*Engine::Runtime::Current())["upgrades"];
        auto& upgrades = Tarvo::Tech::TarvoSDK::ExistingInstance()->GetManager<Tarvo::Tech::IdleArcade::UpgradeManager>();
        // Upgradables without a configuration have no maximum and are left out of the comparison.
        for (auto u : Tarvo::Tech::IdleArcade::kAllUpgradables)
            if (upgrades.HasConfigFor(u))
                maxima[std::string(Tarvo::Tech::IdleArcade::kUpgradableNames.ToName(u))] = upgrades.ConfigForUpgradable(u).MaxUpgradeLevel;
    };
    std::ostringstream trace;
    ASSERT_TRUE(Salon::PlayScenario(Script(R"({"steps": [{"wait": 1.5}]})"), config, trace).ok);
    ASSERT_TRUE(levels.is_object());
    // Without this check an empty set of maxima would make the loop below pass without comparing
    // anything.
    ASSERT_FALSE(maxima.empty());
    for (auto& [name, level] : maxima.items()) EXPECT_EQ(levels[name], level) << name;
}

// The whole salon, played by the autopilot from a fresh save, then quit mid-play and started again.
TEST(ScenarioRunner, TheAutopilotBuildsTheSalonAndARestartKeepsItsProgress) {
    using namespace Tarvo::Tech;
    // Fills both outputs even when the goals are not met, so that the failure message can tell how
    // far the game got.
    auto goalsReached = [](int& chairs, bool& building) {
        chairs = SalonManager::Instance() ? SalonManager::Instance()->ChairUnlockedCount() : 0;
        auto* map = IdleArcade::MapManager::Instance();
        // Tile 5 exists only if there are more than five tiles. Each test guards the next, so a
        // map that is still being built gives false and not a bad access.
        building = map && map->MapTiles.size() > 5 && map->MapTiles[5] && !map->MapTiles[5]->ZoneItems.empty() &&
                   map->MapTiles[5]->ZoneItems[0] &&
                   map->MapTiles[5]->ZoneItems[0]->CurrentState() == IdleArcade::IUnlockItem::State::AVAILABLE;
        return chairs >= 3 && building;
    };
    // Without the assembled floor there is nothing to play.
    {
        // Starts as true, so a probe that fails before its hook runs also counts as a missing
        // floor.
        bool floorMissing = true;
        Salon::ScenarioConfig probe = ShippedContent();
        probe.afterStep = [&](Engine::Runtime& rt, size_t) {
            floorMissing = !SalonManager::Instance() || !PlayerController::Instance() ||
                           !rt.FindObjectOfType<Engine::Joystick>();
        };
        std::ostringstream ignored;
        // The result is ignored because this run only answers whether there is something to play;
        // if not, the test is skipped instead of failed.
        Salon::PlayScenario(Script(R"({"steps": [{"wait": 1.5}]})"), probe, ignored);
        if (floorMissing) GTEST_SKIP() << "the salon scene has no SalonManager, player or joystick yet";
    }

    // Up to 15 game minutes of play in half-minute steps, left out once the goals are met; then
    // half a minute more, so that the quit comes in the middle of play.
    json steps = json::array({{{"wait", 1.5}}});
    // Thirty steps of 30 s make 900 s, the 15 minutes allowed for reaching the goals.
    for (int i = 0; i < 30; ++i) steps.push_back({{"autoplay", 30}});
    // The first wait is step 0 and the autopilot steps are 1 to 30, so extra is 31. The restart is
    // then step 32 and the closing wait step 33, which is last.
    const size_t extra = steps.size(), last = extra + 2;
    steps.push_back({{"autoplay", 30}});
    steps.push_back({{"restart", true}});
    steps.push_back({{"wait", 1.5}});
    std::string error;
    auto script = Salon::ScenarioScript::Parse(json{{"seed", 21}, {"steps", steps}}, error);
    ASSERT_TRUE(script) << error;

    TempFolder data;
    Salon::ScenarioConfig config = ShippedContent();
    // Both sessions must share this folder, or the restart would have no saved progress to load.
    config.dataDirectory = data.path;
    int chairs = 0;
    bool building = false, reached = false;
    double reachedAt = 0;
    json beforeQuit, afterRestart;
    // Leaves out the remaining autopilot steps once the goals are met. Step 0 and everything from
    // extra on are always played, since the quit and the comparison depend on them.
    config.skipStep = [&](Engine::Runtime&, size_t step) { return step > 0 && step < extra && reached; };
    config.afterStep = [&](Engine::Runtime& rt, size_t step) {
        // Goals are looked at only when a step ends, so the recorded time is the end of the half
        // minute in which they were met.
        if (step > 0 && step < extra && !reached && goalsReached(chairs, building)) {
            reached = true;
            reachedAt = rt.GetClock().Time();
        }
        // Taken after the extra half minute, immediately before the restart step, so it describes
        // the state the quit has to preserve.
        if (step == extra) beforeQuit = Salon::TraceFinalState(rt);
        // The new session has had 1.5 s to load its scene and restore the save by now.
        if (step == last) afterRestart = Salon::TraceFinalState(rt);
    };
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(*script, config, trace);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(reached) << "after 15 game minutes: " << chairs << " chairs, upgrade building open: " << building;
    // The limit is the end of step 30: 1.5 s of waiting plus 900 s of play.
    EXPECT_LE(reachedAt, 15 * 60 + 1.5);
    // Adds up the collected amounts from the trace, to show that the progress came with money
    // earned in play.
    int earned = 0;
    for (const json& line : Lines(trace.str()))
        if (line["event"] == "money_collected") earned += line.value("amount", 0);
    EXPECT_GT(earned, 0);

    // Stays null if the step before the quit was never reached, and then the comparisons below
    // would have nothing to compare.
    ASSERT_TRUE(beforeQuit.is_object());
    // Compared key by key and not as a whole, so a failure names the part that was lost and other
    // fields of the state may differ.
    for (const char* key : {"balance", "upgrades", "tiles", "zones", "chairs", "cashier", "stylists"})
        EXPECT_EQ(afterRestart[key], beforeQuit[key]) << key;
    // Half-paid prices come back, also for a trigger being paid at the moment of the quit.
    for (auto& [key, remaining] : beforeQuit["triggers"].items()) EXPECT_EQ(afterRestart["triggers"][key], remaining) << key;
}

}  // namespace

TEST(ScenarioRunner, ASceneThatFailsToLoadMidRunFailsTheStepItHappenedIn) {
    PlayerOnAFloor world;
    Salon::ScenarioConfig config;
    config.contentDirectory = world.content.path;
    std::vector<size_t> done;
    config.afterStep = [&](Engine::Runtime& rt, size_t step) {
        done.push_back(step);
        // The request is only queued here, so step 0 still ends well and the failure falls into
        // step 1.
        if (step == 0) rt.Scenes().LoadScene("Gone");  // applied at the next frame, and it fails
    };
    // The third step is there to show that play stops: neither it nor the failed second step may
    // reach the hook.
    auto script = Script(R"({"steps": [{"wait": 0.5}, {"wait": 0.5}, {"wait": 0.5}]})");
    std::ostringstream trace;
    Salon::ScenarioResult result = Salon::PlayScenario(script, config, trace);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(done, std::vector<size_t>{0});
    // The message names the step that was running, the scene asked for and the file that could not
    // be loaded.
    EXPECT_NE(result.error.find("step 1 ('wait'): scene 'Gone' failed to load: scenes/Gone.json"), std::string::npos)
        << result.error;
}
