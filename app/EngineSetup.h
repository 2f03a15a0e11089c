#pragma once
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace Salon {

// A runtime with every engine system, every engine component type registered and scene files
// read from the configured content folder. Null with `error` set when the content is unusable.
std::unique_ptr<Engine::Runtime> CreateEngine(Engine::RuntimeConfig config, std::string& error);

}  // namespace Salon
