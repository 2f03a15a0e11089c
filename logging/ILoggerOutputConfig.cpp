/*
 * Turns a configuration's run-time type name into dotted form, e.g.
 * "Vestra::FilteredLogger::DefaultOutputConfig" into "Vestra.FilteredLogger.DefaultOutputConfig".
 */
#include "logging/ILoggerOutputConfig.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace Vestra::FilteredLogger {

std::string ILoggerOutputConfig::TypeName() const {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence free. The view below points into it, so it
    // must live until the loop ends.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    const std::string_view name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

}  // namespace Vestra::FilteredLogger
