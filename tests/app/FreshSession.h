#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/desktop/Session.h"
#include "engine/core/Runtime.h"

namespace Fixtures {

// Starts the game as the window does, quiet, on a data folder of its own (emptied first, named
// after `tag` and this process) that `RemoveSessionData` takes away again.
inline std::unique_ptr<Engine::Runtime> StartFreshSession(Salon::Options& options, const std::string& tag,
                                                          Engine::Vector2 screen, std::string& error) {
    options.quiet = true;
    options.dataDirectory = std::filesystem::temp_directory_path() / ("salon-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(options.dataDirectory);
    const std::string binary = std::string(SALON_TEST_BINARY_DIR) + "/app/salon";
    return Salon::Desktop::StartSession(binary.c_str(), options, screen, error);
}

inline void RemoveSessionData(const Salon::Options& options) { std::filesystem::remove_all(options.dataDirectory); }

}  // namespace Fixtures
