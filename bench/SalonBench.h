#pragma once
// What the whole-game benchmarks share: a scratch folder and a main that finds the shipped content.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Paths.h"
#include "engine/base/Log.h"

namespace SalonBench {

// A folder removed with everything in it when the run ends.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Runs the registered benchmarks with `content` set to the shipped content folder next to the binary.
inline int Main(int argc, char** argv, std::filesystem::path& content) {
    auto found = Salon::FindContentDirectory(argv[0]);
    if (!found) {
        std::fprintf(stderr, "%s: no content folder next to it\n", argv[0]);
        return 2;
    }
    content = std::filesystem::canonical(*found);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace SalonBench
