/*
 * Plays the game to a few chosen moments and checks that its models really appear in the picture
 * where the camera's projection says they should. Each scene is captured once as a snapshot, then
 * painted whole and once more for each model with that model left out. Check projects the model's
 * faces to pixels and compares the two pictures there, and the test adds up the answers into
 * totals and a tally per model name. Both pictures must come from the same snapshot, or movement
 * between them would pass for a model.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Session.h"
#include "app/desktop/ViewProjection.h"
#include "app/desktop/WorldRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/services/Mesh.h"
#include "engine/services/Visual.h"
#include "tests/app/OffscreenCanvas.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Salon::Desktop::FrameSnapshot;
using Salon::Desktop::VisualRecord;

constexpr int kW = SalonTest::kCanvasWidth, kH = SalonTest::kCanvasHeight;

using Frame = SalonTest::Canvas2D;
using SalonTest::IsShadeOf;

// The order matters: the mesh point is scaled by size and shifted by center, then scaled by the
// pose, rotated and moved. Along one axis without rotation, local 0.5 with size 2, center 1, scale
// 3 and position 10 gives 1, 2, 6 and then 16.
Vector3 ToWorld(const VisualRecord& v, Vector3 local) {
    return v.pose.position + v.pose.rotation * Vector3::Scale(v.pose.scale, v.center + Vector3::Scale(v.size, local));
}

// Whether a model shows where the camera puts it: at the middle of its largest faces turned to
// the camera, the frame has one of the model's own colours (times the object's tint) in some
// light, and the same frame painted without the model has something else there. Its own faces
// may cover each other, so any of its colours will do.
struct MeshCheck {
    bool onScreen = false;  // some face large enough to look at
    bool drawn = false;
    std::string missed;     // what the frame showed instead
};

constexpr float kSmallestFace = 10;  // square pixels
constexpr size_t kFacesLooked = 6;

// Adds the differences of the three channels, so 0.04 is about 10 steps of 255 in total; smaller
// changes count as the same colour.
bool Differs(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.04f; }

// `without` must be the same frame painted with only this model left out; with anything else
// missing, a difference would prove nothing about it.
MeshCheck Check(const VisualRecord& v, const Salon::Desktop::ViewProjection& view, const Frame& with, const Frame& without) {
    MeshCheck out;
    const Engine::Mesh& mesh = *v.mesh;
    std::vector<Color> palette;
    for (const Color& base : mesh.FaceColors()) palette.push_back({base.r * v.color.r, base.g * v.color.g, base.b * v.color.b, 1});
    struct Face {
        float area;
        Vector2 pixel;
    };
    std::vector<Face> faces;
    const auto& positions = mesh.Positions();
    const auto& indices = mesh.Indices();
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const Vector3 a = ToWorld(v, positions[indices[3 * t]]), b = ToWorld(v, positions[indices[3 * t + 1]]),
                      c = ToWorld(v, positions[indices[3 * t + 2]]);
        const Vector3 middle = (a + b + c) / 3.f;
        // The cross product gives the face's normal from its winding, and a positive dot product
        // means it points towards the camera. Faces seen edge-on or without area give 0 and are
        // dropped as well.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), view.Position() - middle) <= 0) continue;  // turned away
        auto pa = view.ToScreen(a), pb = view.ToScreen(b), pc = view.ToScreen(c), pm = view.ToScreen(middle);
        // A face is skipped when a corner or its middle has no screen position, or when the middle
        // lies within 2 pixels of the frame's edge. The corners themselves may lie outside the
        // frame.
        if (!pa || !pb || !pc || !pm || pm->x < 2 || pm->y < 2 || pm->x >= kW - 2 || pm->y >= kH - 2) continue;
        // Half the cross product of two edges in pixels: corners (0, 0), (6, 0) and (0, 4) give
        // 12, which is kept, while (0, 0), (4, 0) and (0, 4) give 8, which is too small to sample
        // reliably.
        const float area = std::abs((pb->x - pa->x) * (pc->y - pa->y) - (pc->x - pa->x) * (pb->y - pa->y)) * 0.5f;
        if (area >= kSmallestFace) faces.push_back({area, *pm});
    }
    // Both flags stay false here, so the caller counts the model as off the screen and not as a
    // miss.
    if (faces.empty()) return out;
    out.onScreen = true;
    std::sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.area > y.area; });
    faces.resize(std::min(faces.size(), kFacesLooked));
    for (const Face& face : faces) {
        const Color pixel = with.At(face.pixel);
        const bool own = std::any_of(palette.begin(), palette.end(), [&](Color c) { return IsShadeOf(pixel, c); });
        // One face passing both conditions is enough. The colour test alone could be met by a
        // similar model standing in front, and the difference alone by a change in some other
        // colour; together they tie the pixel to this model.
        if (own && Differs(pixel, without.At(face.pixel))) out.drawn = true;
        char seen[64];
        std::snprintf(seen, sizeof seen, " (%.0f, %.0f) is #%02X%02X%02X", face.pixel.x, face.pixel.y, static_cast<int>(pixel.r * 255),
                      static_cast<int>(pixel.g * 255), static_cast<int>(pixel.b * 255));
        // Filled in for each face looked at, even when the model is drawn; the caller reads it
        // only for models that were not.
        out.missed += seen;
    }
    return out;
}

struct Scene {
    const char* name;
    bool autoplay;
    double seconds;
    bool fullSalon;
    size_t minimumDrawn;                 // model objects seen where the camera puts them
    std::vector<std::string> mustShow;   // models that have to be among them
};

class ModelScreenshotTest : public ::testing::TestWithParam<Scene> {
protected:
    static std::string Binary() { return std::string(SALON_TEST_BINARY_DIR) + "/app/salon"; }
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name();
        // The name of a parameterized test holds a slash, as in
        // "ModelsAreDrawnWhereTheCameraPutsThem/Start", which would otherwise make a nested
        // folder. The process id keeps runs at the same time apart.
        std::replace(name.begin(), name.end(), '/', '-');
        options.dataDirectory = std::filesystem::temp_directory_path() / ("salon-models-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(options.dataDirectory);
    }
    void TearDown() override { std::filesystem::remove_all(options.dataDirectory); }
    Salon::Options options;
};

TEST_P(ModelScreenshotTest, ModelsAreDrawnWhereTheCameraPutsThem) {
    const Scene& scene = GetParam();
    options.quiet = true;
    options.autoplay = scene.autoplay;
    options.debug.unlockAll = options.debug.allUpgrades = scene.fullSalon;
    options.screenshot = options.dataDirectory / "unused.png";  // a screenshot run: no consent question
    std::string error;
    auto rt = Salon::Desktop::StartSession(Binary().c_str(), options, {kW, kH}, error);
    ASSERT_TRUE(rt) << error;
    rt->RunSeconds(scene.seconds);

    const FrameSnapshot snapshot = FrameSnapshot::Capture(*rt);
    ASSERT_TRUE(snapshot.hasCamera);
    const auto view = Salon::Desktop::ViewOf(snapshot, {kW, kH});
    Frame frame, without;
    frame.Paint(*rt, snapshot);

    std::map<const void*, std::string> modelOf;
    // Snapshot records carry no model name, so their key, the address of the visual, is looked up
    // here. The game isn't stepped after the capture, which keeps these addresses matching.
    for (const Engine::Visual* visual : rt->FindObjectsOfType<Engine::Visual>()) modelOf[visual] = visual->m_Mesh;
    std::map<std::string, size_t> drawnByModel;
    std::map<std::string, std::string> missedByModel;
    size_t models = 0, onScreen = 0, drawn = 0, triangles = 0;
    std::string misses;
    for (size_t i = 0; i < snapshot.visuals.size(); ++i) {
        const VisualRecord& v = snapshot.visuals[i];
        if (!v.mesh) continue;
        ++models;
        triangles += v.mesh->TriangleCount();
        // The model is erased from a copy, so the index and the other records stay valid for the
        // next round. This repaints the whole frame once per model, so the cost grows quickly with
        // the number of models.
        FrameSnapshot rest = snapshot;
        rest.visuals.erase(rest.visuals.begin() + static_cast<std::ptrdiff_t>(i));
        without.Paint(*rt, rest);
        const MeshCheck check = Check(v, view, frame, without);
        onScreen += check.onScreen ? 1 : 0;
        if (check.onScreen && !check.drawn) misses += "\n  " + modelOf[v.key] + ":" + check.missed;
        if (!check.drawn) missedByModel[modelOf[v.key]] += check.onScreen ? check.missed : " (too small or off the frame)";
        if (!check.drawn) continue;
        ++drawn;
        ++drawnByModel[modelOf[v.key]];
    }
    ASSERT_GT(models, 0u) << "no model in the frame";
    RecordProperty("triangles", static_cast<int>(triangles));
    // Many models stand behind others: most of those on screen still show their own colours.
    EXPECT_GE(drawn, scene.minimumDrawn) << drawn << " of " << onScreen << " models on screen show";
    // Requires 60 percent in whole numbers, without rounding: with 40 models on screen, 24 have to
    // show. The fixed minimum above it also catches a frame in which hardly anything is on screen.
    EXPECT_GE(drawn * 10, onScreen * 6) << drawn << " of " << onScreen << " models on screen show; not seen:" << misses;
    // A model that was never drawn has no entry, and the lookup then yields 0, so a misspelt name
    // fails too.
    for (const auto& name : scene.mustShow) EXPECT_GT(drawnByModel[name], 0u) << name << " is not drawn where it stands:" << missedByModel[name];
}

// The scene's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    KeyScenes, ModelScreenshotTest,
    ::testing::Values(Scene{"Start", false, 3, false, 12, {"Models/Body_Player", "Models/Door", "Models/WallSegment", "Models/Sofa"}},
                      Scene{"FirstMinute", true, 60, false, 24,
                            {"Models/Body_Player", "Models/Chair", "Models/MirrorStation"}},
                      Scene{"FullSalon", true, 30, true, 70,
                            {"Models/Chair", "Models/MirrorStation", "Models/StyleBoard", "Models/ToolCounter_Dye", "Models/Dustbin",
                             "Models/ReceptionDesk", "Models/Body_Customer_Female", "Models/Scissors_Stack"}}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
