#pragma once
#include <optional>
#include <string>
#include <vector>

#include "logging/CategoryConfig.h"
#include "logging/Severity.h"

namespace Vestra::FilteredLogger {

// What one output of the logger is and what it lets through. The logger reads a configuration
// once, when it is added; a changed configuration is a new object (see the loader's event).
class ILoggerOutputConfig {
public:
    virtual ~ILoggerOutputConfig() = default;
    virtual std::optional<std::vector<CategoryConfig>> Categories() const = 0;
    virtual Severity TypeFilter() const = 0;
    // A type name registered in the logger's LoggerTypes, e.g. EngineOutput::TypeName.
    virtual std::string OutputProviderType() const = 0;
    virtual bool DisableBuiltInOutput() const = 0;
    // The full dotted type name, for messages about this configuration.
    virtual std::string TypeName() const;
};

}  // namespace Vestra::FilteredLogger
