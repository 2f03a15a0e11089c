#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/DebugTools.h"

namespace Salon {

struct Options {
    bool headless = false;
    double seconds = 10.0;
    uint64_t seed = 1;
    std::filesystem::path dataDirectory;  // empty: the default
    std::optional<int> scene;             // build index to start from; the first scene otherwise
    bool quiet = false;
    DebugOptions debug;
};

// Parses the command line. Returns an exit code when the program should stop at once
// (help printed, or a usage error explained on standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace Salon
