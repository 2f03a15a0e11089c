// The whole game on generated salon maps of 10 to 1,000 chairs, every tile and upgrade open,
// customers arriving several times a second and the autopilot playing: frame times per size.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/DebugTools.h"
#include "app/EngineSetup.h"
#include "app/FrameTimes.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Resources.h"
#include "idle_arcade/MapMaker.h"
#include "idle_arcade/MapObject.h"
#include "salon/CustomerAI.h"
#include "salon/SalonChair.h"
#include "salon/SalonManager.h"
#include "bench/SalonBench.h"

namespace fs = std::filesystem;
using namespace Tarvo::Tech;
using IdleArcade::MapObject;

namespace {

// Names both the map's JSON and its picture; WriteContent spells out the same two paths, so they
// must change together.
constexpr const char* kMapAsset = "Maps/SalonMap";
constexpr const char* kChairZone = "Zone_Chair";
// The alpha byte of both colours has to stay opaque, or the tiles would drop out of the numbering.
constexpr uint8_t kChairColour[4] = {0xE0, 0x60, 0x9A, 0xFF};
constexpr uint8_t kFloorColour[4] = {0xF2, 0xC9, 0xD5, 0xFF};
constexpr double kWarmUpSeconds = 60;
// Serves as both the fixed iteration count and the room reserved for samples, so the two agree.
constexpr int kMeasuredFrames = 60 * 60;
const Engine::Vector2 kFastSpawning{0.05f, 0.15f};

// Read by BuildSalon and WriteContent, so it has to be set before a benchmark runs.
fs::path g_Content;  // the shipped content folder


// The shipped map at the bottom left of a larger floor, its tiles and their numbers unchanged (the
// game names the upgrade buildings' tiles by number), and a block of chair tiles, two chairs a tile,
// to its right: tiles are numbered column by column over the opaque pixels, so the shipped
// columns stay as they were and the block's columns follow.
struct GeneratedMap {
    MapObject map;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

bool IsChair(const IdleArcade::ZoneConfig& zone) { return zone.Zone == kChairZone; }

// Works on a copy of the shipped map: surplus chairs are removed, or missing ones are added in new
// columns on the right.
GeneratedMap Generate(const MapObject& shipped, const Engine::Picture& picture, int chairs) {
    const int w0 = picture.width;
    const int h0 = picture.height;
    int shippedChairs = 0;
    for (const auto& tile : shipped.ZoneSettings)
        shippedChairs += static_cast<int>(std::count_if(tile.ZonesConfig.begin(), tile.ZonesConfig.end(), IsChair));
    // Rounds up to whole tiles. If the shipped map had 10 chairs and 50 were asked for, 40 more
    // would need 20 tiles; with a shipped height of 8 that gives 3 columns, 24 places, the last 4
    // of them bare floor.
    const int extraTiles = std::max(0, (chairs - shippedChairs + 1) / 2);
    GeneratedMap out;
    out.height = std::max(h0, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(extraTiles)))));
    const int columns = extraTiles == 0 ? 0 : (extraTiles + out.height - 1) / out.height;
    out.width = w0 + columns;

    out.map = shipped;
    // Counts across all tiles, so the first `chairs` chairs in map order survive; other zones are
    // neither counted nor removed.
    int kept = 0;
    for (auto& tile : out.map.ZoneSettings)
        std::erase_if(tile.ZonesConfig, [&](const IdleArcade::ZoneConfig& zone) {
            return IsChair(zone) && ++kept > chairs;  // a map smaller than the shipped one
        });
    // The last shipped chair zone found serves as the pattern for the added ones, which keep its
    // other settings but cost nothing and need no manual unlock.
    IdleArcade::ZoneConfig chair;
    for (const auto& tile : shipped.ZoneSettings)
        for (const auto& zone : tile.ZonesConfig)
            if (IsChair(zone)) chair = zone;
    chair.Cost = 0;
    chair.ManualUnlock = false;

    const int h = out.height;
    // Starts fully transparent, so any space above the shipped picture holds no tiles and shifts
    // no numbers.
    out.rgba.assign(static_cast<size_t>(out.width * h) * 4, 0);
    // Takes y from the bottom while the rows are stored from the top: with h = 8, y = 0 lands in
    // row 7.
    auto put = [&](int x, int y, const uint8_t* colour) {
        std::copy(colour, colour + 4, out.rgba.begin() + (static_cast<size_t>(h - 1 - y) * out.width + x) * 4);
    };
    for (int x = 0; x < w0; ++x)
        for (int y = 0; y < h0; ++y) put(x, y, picture.PixelAt(x, h0 - 1 - y).data());
    // The first number after the shipped columns. This relies on every shipped pixel being opaque,
    // since transparent ones get no number.
    int32_t number = w0 * h0;
    int toPlace = std::max(0, chairs - shippedChairs);
    // Columns outside and rows inside, to follow the tile numbering. `number` advances in the loop
    // header, so the `continue` for floor tiles cannot skip it.
    for (int x = w0; x < out.width; ++x)
        for (int y = 0; y < h; ++y, ++number) {
            out.map.TileToBeAvailableAtStart.push_back(number);
            if (toPlace == 0) {
                put(x, y, kFloorColour);
                continue;
            }
            put(x, y, kChairColour);
            IdleArcade::ZoneSettings zones{number, {}};
            // Tests the remainder again for the second chair, so an odd count leaves one on the
            // last tile: 5 chairs go 2, 2, 1.
            for (float side : {-2.f, 2.f})
                if (toPlace > 0) {
                    chair.PosOffset = {side, 0, 0};
                    zones.ZonesConfig.push_back(chair);
                    --toPlace;
                }
            out.map.ZoneSettings.push_back(zones);
        }
    return out;
}

// A copy of the shipped content with the generated map in place of the shipped one.
bool WriteContent(const fs::path& root, const GeneratedMap& generated, std::string& error) {
    // Runs first because the two writes below replace files it has copied. A failed copy throws,
    // whereas the later failures return false with `error` filled.
    fs::copy(g_Content, root, fs::copy_options::recursive);
    if (!generated.map.WriteFile(root / "resources/Maps/SalonMap.json", error)) return false;
    const std::string png = (root / "resources/Maps/SalonMap.png").string();
    if (!stbi_write_png(png.c_str(), generated.width, generated.height, 4, generated.rgba.data(), generated.width * 4)) {
        error = "cannot write " + png;
        return false;
    }
    return true;
}

// Returns a salon that is already warmed up, or null with the reason in `error`.
std::unique_ptr<Engine::Runtime> BuildSalon(const fs::path& scratch, int chairs, std::string& error) {
    const Engine::Resources shipped(g_Content);
    auto map = MapObject::Load(shipped, kMapAsset, error);
    auto picture = shipped.LoadPicture(kMapAsset);
    if (!map || !picture) {
        // LoadPicture has no way to report through `error`, so a missing picture needs its own
        // message.
        if (error.empty()) error = "the shipped map picture is unreadable";
        return nullptr;
    }
    if (!WriteContent(scratch / "content", Generate(*map, *picture, chairs), error)) return nullptr;
    Engine::RuntimeConfig config;
    config.dataDirectory = scratch / "data";
    config.contentDirectory = scratch / "content";
    fs::create_directories(config.dataDirectory);
    // Every customer, stylist and the player walk: room for all of them on the walkable surface.
    Salon::EngineSettings settings;
    // Grows with the map: 84 agents for 10 chairs, 2,064 for 1,000.
    settings.engine.navigationSettings.maxAgents = 2 * chairs + 64;
    auto runtime = Salon::CreateEngine(config, error, settings);
    if (!runtime) return nullptr;
    runtime->AddSystem<Salon::DebugTools>(Salon::DebugOptions{.unlockAll = true, .allUpgrades = true});
    Salon::InstallAutopilot(*runtime);
    if (!runtime->Scenes().LoadSceneNow(0, &error)) return nullptr;
    // Measured on the runtime's unscaled clock, so neither the speed of this machine nor the
    // game's time scale alters how much is simulated.
    const double end = runtime->GetClock().UnscaledTime() + kWarmUpSeconds;
    bool spawningSet = false;
    while (runtime->GetClock().UnscaledTime() < end) {
        runtime->Step();
        if (spawningSet) continue;
        // The manager may not exist in the first steps, so it is looked for after each one until
        // found; then the search stops and the warm-up simply runs on.
        if (auto* salon = runtime->FindObjectOfType<SalonManager>()) {
            salon->m_RandomCustomerSpawnTime = kFastSpawning;
            spawningSet = true;
        }
    }
    if (!spawningSet) error = "the salon scene never came";
    // The move must be written out, because a local inside a conditional expression is not moved
    // implicitly.
    return spawningSet ? std::move(runtime) : nullptr;
}

void BM_SalonFrame(benchmark::State& state) {
    const int chairs = static_cast<int>(state.range(0));
    // Declared before the runtime so that it outlives it: the runtime uses folders inside it.
    SalonBench::ScratchDir scratch("salon-scaling");
    std::string error;
    auto runtime = BuildSalon(scratch.path, chairs, error);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    Salon::FrameTimes frames;
    frames.Reserve(kMeasuredFrames);
    // Each step is timed by hand as well, because the library reports only an average and the
    // percentiles need single frames.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime->Step();
        frames.Add(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Counted after the last frame, so these show what the scene really held, not what was asked
    // for.
    state.counters["chairs"] = static_cast<double>(runtime->FindObjectsOfType<SalonChair>().size());
    state.counters["customers"] = static_cast<double>(runtime->FindObjectsOfType<CustomerAI>().size());
    state.counters["objects"] = static_cast<double>(runtime->Scenes().ActiveScene().ObjectCount() +
                                                    runtime->Scenes().PersistentScene().ObjectCount());
    state.counters["frame_p50_us"] = frames.Percentile(0.5);
    state.counters["frame_p99_us"] = frames.Percentile(0.99);
    state.counters["frame_max_us"] = frames.Max();
}
// A fixed iteration count keeps the library from calling again with growing counts, each of which
// would repeat the whole build and warm-up.
BENCHMARK(BM_SalonFrame)
    ->ArgName("chairs")
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return SalonBench::Main(argc, argv, g_Content); }
