/*
 * Checks the content folder itself: model geometry, the mesh names used by templates and scenes,
 * and whether the scenes load and follow one another in time. The model test reads files directly
 * through the resource loader, while the scene tests start a full engine on an empty data
 * directory of their own. Scene changes are observed by running simulated time and asking for the
 * active scene's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "engine/services/DisplaySettings.h"
#include "engine/services/Resources.h"
#include "idle_arcade/MapMaker.h"

namespace {

// Removes what an earlier run left and returns the path without creating it. Tests pass different
// names so that they do not share saved data.
std::filesystem::path FreshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("salon-content-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

std::unique_ptr<Engine::Runtime> ShippedGame(const std::string& name) {
    Engine::RuntimeConfig config;
    config.seed = 5;
    config.dataDirectory = FreshDataDir(name);
    config.contentDirectory = std::filesystem::path(SALON_SOURCE_DIR) / "content";
    std::string error;
    auto rt = Salon::CreateEngine(config, error);
    // A fatal assertion cannot be used in a function that returns a value, so a failed start is
    // reported here and the null pointer is left for the caller to assert on.
    EXPECT_TRUE(rt) << error;
    return rt;
}

// Triangles a model may have, by the start of its name: characters and the items carried in
// stacks are drawn many times over, so they get fewer than a piece of furniture.
size_t TriangleBudget(std::string_view name) {
    // The first matching prefix wins, so a longer prefix would have to stand before a shorter one
    // it begins with. "CustomerA" gets 1500, and a name that matches nothing gets 3000.
    static const std::pair<std::string_view, size_t> kBudgets[] = {
        {"Player", 1500}, {"Customer", 1500}, {"Stylist", 1500}, {"Cashier", 1500}, {"Character", 1500},
        {"Hair", 600},    {"Scissors", 400},  {"Dye", 400},      {"Bottle", 400},  {"PaintCan", 400},
        {"Coin", 200},    {"Bill", 200},
    };
    for (const auto& [prefix, budget] : kBudgets)
        if (name.starts_with(prefix)) return budget;
    return 3000;
}

void CollectMeshNames(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // Empty names mean no mesh and are skipped. The walk still descends into each value,
            // so meshes at any depth are found; the set merges repeats.
            if (key == "m_Mesh" && value.is_string() && !value.get<std::string>().empty()) out.insert(value.get<std::string>());
            CollectMeshNames(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) CollectMeshNames(value, out);
    }
}

}  // namespace

// Every model reads, faces the way its normals say (a face wound the wrong way is culled as seen
// from behind), stands on y = 0 and keeps to its budget; every model a template or scene names
// exists, since a missing one silently draws as a box.
TEST(ShippedContent, EveryModelLoadsHasNormalsAndStaysWithinItsTriangleBudget) {
    const std::filesystem::path content = std::filesystem::path(SALON_SOURCE_DIR) / "content";
    const Engine::Resources resources(content);
    std::set<std::string> files;
    if (std::filesystem::is_directory(content / "resources/Models"))
        for (const auto& entry : std::filesystem::directory_iterator(content / "resources/Models"))
            if (entry.path().extension() == ".obj") files.insert(entry.path().stem().string());
    for (const std::string& name : files) {
        const auto mesh = resources.LoadMesh("Models/" + name);
        // Fatal, because the mesh is dereferenced right below.
        ASSERT_TRUE(mesh) << name << " does not load (the log says why)";
        EXPECT_LE(mesh->TriangleCount(), TriangleBudget(name)) << name;
        EXPECT_NEAR(mesh->BoundsMin().y, 0.f, 0.01f) << name << " must stand on y = 0";
        const auto& p = mesh->Positions();
        const auto& index = mesh->Indices();
        size_t inverted = 0, degenerate = 0;
        for (size_t f = 0; f < mesh->TriangleCount(); ++f) {
            // Three consecutive indices make a triangle: face 2 uses entries 6, 7 and 8.
            const Engine::Vector3 a = p[index[3 * f]], b = p[index[3 * f + 1]], c = p[index[3 * f + 2]];
            // The cross product points to the side from which the corners run counter-clockwise,
            // and its length is twice the triangle's area.
            const Engine::Vector3 winding = Engine::Vector3::Cross(b - a, c - a);
            // Tested before the direction, since a triangle without area has no usable winding and
            // would otherwise be counted as inverted. The limit is on the squared length, so it
            // means a length below 1e-7.
            if (winding.SqrMagnitude() < 1e-14f) ++degenerate;
            else if (Engine::Vector3::Dot(winding, mesh->FaceNormals()[f]) <= 0) ++inverted;
        }
        // Counted over the whole model first, giving one message per model instead of one per
        // face.
        EXPECT_EQ(inverted, 0u) << name << ": faces wound against their normals";
        EXPECT_EQ(degenerate, 0u) << name << ": faces of no area";
    }
    std::set<std::string> named;
    for (const char* folder : {"templates", "scenes"})
        for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // Parsing runs with exceptions off: text that is not JSON becomes a discarded value,
            // which is neither object nor array and adds no names.
            CollectMeshNames(nlohmann::json::parse(in, nullptr, false), named);
        }
    for (const std::string& name : named)
        EXPECT_TRUE(resources.Locate(name, std::vector<const char*>{".obj"})) << name << " is named but no such model exists";
}

TEST(ShippedContent, EveryBuiltSceneLoadsWithTheRealSetup) {
    auto rt = ShippedGame("every");
    ASSERT_TRUE(rt);
    // Keeps the loop from passing on an empty or cut-down build list.
    ASSERT_GE(rt->Scenes().GetBuildList().Count(), 2u);
    for (size_t i = 0; i < rt->Scenes().GetBuildList().Count(); ++i) {
        std::string error;
        EXPECT_TRUE(rt->Scenes().LoadSceneNow(static_cast<int>(i), &error)) << error;
        // Loading alone does not run the scene's objects; a few frames let their updates run too.
        // The same engine goes through the scenes in turn.
        rt->RunFrames(3);
    }
}

TEST(ShippedContent, TheSplashLoadsTheSalonAfterHalfASecondOfGameTime) {
    auto rt = ShippedGame("splash");
    ASSERT_TRUE(rt);
    std::string error;
    ASSERT_TRUE(rt->Scenes().LoadSceneNow(0, &error)) << error;
    rt->GetClock().SetTimeScale(0.5f);  // the wait is in game time
    // At half speed 0.95 s is 0.475 s of game time, just short of the half second; the further
    // 0.15 s brings it to 0.55 s. A wait in unscaled time would already have ended here.
    rt->RunSeconds(0.95);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Splash");
    rt->RunSeconds(0.15);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Salon");
    auto* maker = rt->FindObjectOfType<Tarvo::Tech::IdleArcade::MapMaker>();
    ASSERT_NE(maker, nullptr);
    // The salon's map has to be built without an error as well, not just its scene made active.
    EXPECT_EQ(maker->LastError(), "");
    EXPECT_GE(maker->MapTilesOrdered().size(), 16u);
}

TEST(ShippedContent, InAWindowTheSplashIsTimedFromItsFirstDrawnFrame) {
    auto rt = ShippedGame("splash-window");
    ASSERT_TRUE(rt);
    auto* display = rt->GetSystem<Engine::DisplaySettings>();
    ASSERT_NE(display, nullptr);
    // Set before the scene loads, so the splash starts out knowing that frames will be presented.
    display->SetPresentsFrames(true);
    std::string error;
    ASSERT_TRUE(rt->Scenes().LoadSceneNow(0, &error)) << error;
    // Four times the splash's wait passes with no frame presented, and the scene must not change.
    rt->RunSeconds(2);  // a slow first frame: nothing has been seen yet
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Splash");
    // The half second counts from here: 0.45 s is still too early, and 0.55 s in total is past it.
    display->NoteFramePresented();
    rt->RunSeconds(0.45);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Splash");
    rt->RunSeconds(0.1);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Salon");
}
