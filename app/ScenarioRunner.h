#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/DebugTools.h"
#include "app/ScenarioScript.h"

namespace Engine {
class Runtime;
}

namespace Salon {

// Plays a scenario script (scripted input, waits, restarts on the same data directory) and writes
// its trace: one JSON line per event, then the final state. Returns the process exit code.
int RunScenario(const char* executable, const Options& options);

struct ScenarioConfig {
    std::filesystem::path contentDirectory;
    // Saves and preferences; the script's dataDir wins, a fresh temporary folder when both are empty.
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;  // unless the script sets one
    int scene = 0;      // build index loaded at the start of every session
    DebugOptions debug;
    // The language made active (and saved) when the first session starts; empty: as saved.
    std::string language;
    // Called on every new runtime (after a restart too) before its first scene loads.
    std::function<void(Engine::Runtime&)> onSession;
    // Called after every step with its index.
    std::function<void(Engine::Runtime&, size_t step)> afterStep;
    // Asked before every step: true leaves it out (a test that has seen enough).
    std::function<bool(Engine::Runtime&, size_t step)> skipStep;
};

struct ScenarioResult {
    bool ok = false;
    std::string error;  // names the step index and its action
    int restarts = 0;
};

// Plays the script and writes the trace to `trace`. The same config and script give the same
// bytes.
ScenarioResult PlayScenario(const ScenarioScript& script, const ScenarioConfig& config, std::ostream& trace);

}  // namespace Salon
