// The window painter on a scene of many models: 100 figures of about 1,400 triangles and 100
// pieces of furniture of about 2,900, made here as turned shapes, on a floor, seen from the
// height of the game's camera, painted at 1280x720 off-screen. Counters give the triangles drawn.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraService.h"
#include "engine/services/MeshLibrary.h"
#include "engine/services/Visual.h"
#include "bench/SalonBench.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

std::filesystem::path g_Content;

// A shape turned about +y from a (radius, height) profile, bottom to top, one colour a band of
// `bandRows` rows, flat faces wound counter-clockwise seen from outside.
std::string TurnedObj(const std::vector<Vector2>& profile, int segments, int bandRows, const std::vector<Color>& bands) {
    // Each triangle gets three vertices and one normal of its own, with nothing shared between
    // faces, so the shading stays flat. `vertex` and `normal` count what has been written so far;
    // OBJ indices start at 1, hence the + 1 and up.
    std::string out;
    int vertex = 0, normal = 0;
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        // Wraps round when the rows outnumber the bands: 31 rows in bands of 8 with two colours
        // run 0, 1, 0, 1.
        const Color c = bands[(row / static_cast<size_t>(bandRows)) % bands.size()];
        for (int s = 0; s < segments; ++s) {
            const float a0 = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 6.2831853f * static_cast<float>(s + 1) / static_cast<float>(segments);
            auto at = [&](size_t k, float a) { return Vector3{profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a)}; };
            // Going up the profile and round against the angle keeps each quad's winding outward.
            const Vector3 quad[4] = {at(row, a0), at(row + 1, a0), at(row + 1, a1), at(row, a1)};
            // Splits the quad into a fan from its first corner, 0-1-2 and then 0-2-3, so both
            // halves keep the same winding.
            for (int t = 0; t < 2; ++t) {
                const Vector3 p = quad[0], q = quad[1 + t], r = quad[2 + t];
                const Vector3 n = Vector3::Cross(q - p, r - p);
                // Where the radius is zero two corners coincide and the triangle has no area. It
                // is dropped before its normal is normalised, and the counters stay put so that
                // later face indices still match.
                if (n.SqrMagnitude() < 1e-12f) continue;
                for (const Vector3& v : {p, q, r}) out += fmt::format("v {} {} {} {} {} {}\n", v.x, v.y, v.z, c.r, c.g, c.b);
                const Vector3 u = n.Normalized();
                out += fmt::format("vn {} {} {}\nf {}//{} {}//{} {}//{}\n", u.x, u.y, u.z, vertex + 1, normal + 1, vertex + 2,
                                   normal + 1, vertex + 3, normal + 1);
                vertex += 3;
                ++normal;
            }
        }
    }
    return out;
}

// Gives rows + 1 points, both ends included, so 29 rows of 24 segments make 29 * 24 * 2 = 1,392
// triangles. `rows` must be at least 1, and `radius`, a plain function pointer, accepts only
// lambdas without captures.
std::vector<Vector2> Profile(int rows, float height, float (*radius)(float)) {
    std::vector<Vector2> p;
    for (int i = 0; i <= rows; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rows);
        p.push_back({radius(t), t * height});
    }
    return p;
}

// The benchmark library may call this several times while it settles on an iteration count, so the
// models, scene and surface are built afresh on each call, outside the timed loop.
void BM_PaintModels(benchmark::State& state) {
    SalonBench::ScratchDir scratch("salon-render");
    const std::filesystem::path models = scratch.path / "resources" / "Models";
    std::filesystem::create_directories(models);
    const std::vector<Color> figure = {Color(0.25f, 0.25f, 0.4f), Color(0.85f, 0.38f, 0.5f), Color(0.92f, 0.76f, 0.63f)};
    const std::vector<Color> furniture = {Color(0.55f, 0.35f, 0.2f), Color(0.3f, 0.5f, 0.7f)};
    // The temporary stream closes at the end of the statement, so the model is complete on disk
    // before the runtime below exists.
    std::ofstream(models / "Figure.obj") << TurnedObj(Profile(29, 1.7f, [](float t) { return 0.2f * std::sin(3.1416f * t) + 0.02f; }), 24, 10, figure);
    std::ofstream(models / "Furniture.obj") << TurnedObj(Profile(31, 1.1f, [](float t) { return 0.5f * (1.1f - t * t) * (0.6f + 0.4f * std::cos(9 * t)); }), 48, 8, furniture);

    Engine::Runtime rt;
    rt.AddSystem<Engine::CameraService>(rt);
    rt.AddSystem<Engine::MeshLibrary>(Engine::Resources(scratch.path));
    auto& camera = rt.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 21, -20});
    // Pitched 48 degrees down from a height of 21, the view axis meets the floor about 18.9 ahead,
    // near z = -1.1, close to its middle.
    camera.GetTransform().SetEulerAngles({48, 0, 0});
    camera.AddComponent<Engine::Camera>().m_FieldOfView = 50;
    // Returns the object so that the caller can move it later; only the figures' pointers are
    // kept, and they must stay valid through the timed loop.
    auto add = [&](Vector3 at, Engine::Visual::Shape shape, const char* model, Vector3 size, Color color) {
        auto& g = rt.CreateGameObject("Part");
        g.GetTransform().SetPosition(at);
        auto& v = g.AddComponent<Engine::Visual>();
        v.m_Shape = shape;
        v.m_Mesh = model;
        v.m_Size = size;
        v.m_Color = color;
        v.m_Role = shape == Engine::Visual::Shape::Mesh ? "" : "floor";
        return &g;
    };
    // Lowered by half its thickness, so the top of the floor lies at y = 0, where the turned
    // profiles begin.
    add({0, -0.05f, 0}, Engine::Visual::Shape::Box, "", {34, 0.1f, 20}, Color::FromBytes(234, 207, 216));
    std::vector<Engine::GameObject*> figures;
    for (int i = 0; i < 100; ++i) {
        // Five rows of 20, x from -15 to 13.5 and z from -8 to 4.8. For i = 37, column 17 of row
        // 1, the furniture stands at (10.5, 0, -4.8) and its figure at (11.2, 0, -6).
        const Vector3 at{-15.f + 1.5f * static_cast<float>(i % 20), 0, -8.f + 3.2f * static_cast<float>(i / 20)};
        add(at, Engine::Visual::Shape::Mesh, "Models/Furniture", {1, 1, 1}, Color::White());
        figures.push_back(add(at + Vector3{0.7f, 0, -1.2f}, Engine::Visual::Shape::Mesh, "Models/Figure", {1, 1, 1}, Color::White()));
    }
    rt.Step();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope destroys the painter before the renderer and surface it was given are
        // released.
        Salon::Desktop::FramePainter painter(renderer, surface);
        size_t frames = 0, triangles = 0;
        for (auto _ : state) {
            // The figures turn a little every frame, as walkers do.
            for (size_t i = 0; i < figures.size(); ++i)
                figures[i]->GetTransform().SetEulerAngles({0, static_cast<float>((frames * 3 + i * 37) % 360), 0});
            // The capture is inside the timed loop, so the result covers turning the figures,
            // taking the snapshot and painting it.
            painter.Paint(rt, Salon::Desktop::FrameSnapshot::Capture(rt), {1280, 720});
            triangles += painter.WorldTriangles();
            ++frames;
        }
        // An average per painted frame, since the count can change as the figures turn.
        state.counters["triangles_drawn"] = benchmark::Counter(static_cast<double>(triangles) / static_cast<double>(frames));
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PaintModels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return SalonBench::Main(argc, argv, g_Content); }
