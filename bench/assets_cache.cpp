// The remote assets' cache: a warm look-up and the start-up cleaning of 1,000 files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "assets/AssetCache.h"
#include "engine/base/Log.h"

namespace {

using Vestra::Assets::AssetCache;
using Vestra::Assets::AssetMetadata;

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        // mkdtemp replaces the six X characters in place, so the buffer must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-assets-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void Store(const AssetCache& cache, const std::string& url, double lastUsed) {
    const std::string path = AssetCache::TemporaryPath(url);
    std::filesystem::create_directories((cache.Root() / path).parent_path());
    std::ofstream(cache.Root() / (path + ".png")) << "picture";
    // The path given here has no extension, so fileExtension must equal the suffix added to the
    // picture's name above.
    cache.WriteMeta(path, {.fileVersion = 1, .mimeType = "image/png", .fileExtension = ".png", .url = url,
                           .lastUsed = lastUsed});
}

void WarmLookUp(benchmark::State& state) {
    Scratch scratch;
    AssetCache cache(scratch.path);
    const std::string url = "https://cdn.example/creatives/banner-0042.png";
    Store(cache, url, 0);
    for (auto _ : state) {
        auto meta = cache.Cached(AssetCache::TemporaryPath(url));
        benchmark::DoNotOptimize(meta);
    }
}
BENCHMARK(WarmLookUp)->Unit(benchmark::kMicrosecond);

// Half the temporary files expired, half kept, as a start after a week away finds them.
void CleanThousandFiles(benchmark::State& state) {
    Scratch scratch;
    AssetCache cache(scratch.path);
    // Keeps the output of log messages out of the measured time. The sink is global, so it is
    // reset after the loop.
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled untimed for each iteration, since Clean removes the expired half. With now at
        // 1e9 and a limit of 604,800 seconds, i = 3 was last used 1e9 seconds ago and goes, while
        // i = 4 has age 0 and stays.
        for (int i = 0; i < 500; ++i)
            Store(cache, "https://cdn.example/c/" + std::to_string(i) + ".png", i % 2 ? 0.0 : 1e9);
        state.ResumeTiming();
        cache.Clean({}, 1e9, 7 * 86400.0);
    }
    Engine::Log::SetSink({});
}
BENCHMARK(CleanThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
