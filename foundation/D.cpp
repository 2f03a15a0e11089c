/*
 * Checks the logging level afresh on each call and passes debug lines to the info log.
 */
#include "foundation/D.h"

#include "engine/base/Log.h"
#include "foundation/GameController.h"

namespace Tarvo::Tech {

bool D::IsLogging() {
    const GameController* game = GameController::ExistingInstance();
    return game && game->GetGameConstant().LoggingLevel == LoggingLevel::Debug;
}

// Passed as an argument, so braces in the line are not read as placeholders.
void D::Write(const std::string& line) { Engine::Log::Info("{}", line); }

}  // namespace Tarvo::Tech
