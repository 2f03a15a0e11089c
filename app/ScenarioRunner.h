#pragma once
#include "app/CommandLine.h"

namespace Salon {

// Plays a scenario script (scripted input, waits, restarts on the same data directory) and writes
// its trace: one JSON line per event, then the final state. Returns the process exit code.
int RunScenario(const char* executable, const Options& options);

}  // namespace Salon
