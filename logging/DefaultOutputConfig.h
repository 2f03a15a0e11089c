#pragma once
#include "logging/ILoggerOutputConfig.h"

namespace Vestra::FilteredLogger {

// The built-in configuration: everything to the engine's console.
class DefaultOutputConfig final : public ILoggerOutputConfig {
public:
    std::optional<std::vector<CategoryConfig>> Categories() const override { return std::nullopt; }
    Severity TypeFilter() const override { return kAnySeverity; }
    std::string OutputProviderType() const override;
    bool DisableBuiltInOutput() const override { return false; }
};

}  // namespace Vestra::FilteredLogger
