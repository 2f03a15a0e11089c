#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Runtime.h"

namespace Salon {

// A runtime with every engine system, every engine component type registered and scene files
// read from the configured content folder, and the publisher modules' framework started. The
// platform stand-ins' settings come from the content's and the data folder's files, then from
// `platformOverrides` (a scenario's "settings"; null for none). Null with `error` set when the
// content is unusable.
std::unique_ptr<Engine::Runtime> CreateEngine(Engine::RuntimeConfig config, std::string& error,
                                              const nlohmann::json& platformOverrides = nullptr);

// The runtime of one run of the program: content found next to `executable`, the options' data
// folder (made when missing) and seed, the log quietened for --quiet. Null with `error` set.
std::unique_ptr<Engine::Runtime> CreateEngineForRun(const char* executable, const Options& options, std::string& error);

}  // namespace Salon
