/*
 * Names EngineOutput as the output type to create for the built-in configuration.
 */
#include "logging/DefaultOutputConfig.h"

#include "logging/EngineOutput.h"

namespace Vestra::FilteredLogger {

std::string DefaultOutputConfig::OutputProviderType() const { return std::string(EngineOutput::TypeName); }

}  // namespace Vestra::FilteredLogger
