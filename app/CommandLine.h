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
    // A built-in player that plays through the same joystick and finger input as a person.
    bool autoplay = false;
    // A strict new player: it walks where the tutorial's arrow points, and does nothing else.
    bool followArrow = false;
    // Renders the frame after `seconds` game seconds to this PNG, without a visible window.
    std::filesystem::path screenshot;
    // `salon scenario FILE.json`: plays the script and writes its trace.
    std::filesystem::path scenarioFile;
    std::filesystem::path traceFile;  // empty: standard output
    // A window session's recorded input to play again headless.
    std::filesystem::path replayFile;
    // Paints every step off-screen and reports update and render times.
    bool renderBenchmark = false;
    // The language to play in, by its configured name, kept as the player's choice (empty: as saved).
    std::string language;
    DebugOptions debug;
};

// Parses the command line. Returns an exit code when the program should stop at once
// (help printed, or a usage error explained on standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace Salon
