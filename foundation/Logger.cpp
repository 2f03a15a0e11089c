/*
 * Writes the fixed text "Test" to the engine's log at info level.
 */
#include "foundation/Logger.h"

#include "engine/base/Log.h"

namespace Tarvo::Tech {

void Logger::Log() { Engine::Log::Info("Test"); }

}  // namespace Tarvo::Tech
