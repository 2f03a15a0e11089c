/*
 * Maps type names to factories that make log outputs and configuration loaders. Program-wide
 * registrations gather in one mutex-guarded instance, and Program() hands out a copy, so a later
 * registration does not reach a copy already taken.
 */
#include "logging/LoggerTypes.h"

#include <mutex>
#include <stdexcept>

#include "logging/ConsoleOutput.h"
#include "logging/EngineOutput.h"

namespace Vestra::FilteredLogger {

namespace {
struct ProgramRegistry {
    std::mutex mutex;
    LoggerTypes types;
};
ProgramRegistry& Registry() {
    // Built on the first call, so static initialisers elsewhere can register whatever order they
    // run in.
    static ProgramRegistry registry;
    return registry;
}
}  // namespace

LoggerTypes::LoggerTypes() {
    RegisterOutput<EngineOutput>(std::string(EngineOutput::TypeName));
    RegisterOutput<ConsoleOutput>(std::string(ConsoleOutput::TypeName));
}

void LoggerTypes::RegisterOutput(std::string typeName, OutputFactory factory) {
    // Registering a name again replaces its factory, built-in outputs included.
    m_Outputs[std::move(typeName)] = std::move(factory);
}

void LoggerTypes::RegisterLoader(std::string typeName, LoaderFactory factory) {
    m_Loaders[std::move(typeName)] = std::move(factory);
}

std::shared_ptr<ILoggerOutput> LoggerTypes::CreateOutput(std::string_view typeName) const {
    auto it = m_Outputs.find(typeName);
    // An empty factory counts as an unknown name; calling it would throw std::bad_function_call.
    return it == m_Outputs.end() || !it->second ? nullptr : it->second();
}

std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> LoggerTypes::CreateLoaders(
    std::vector<std::string>& errors) const {
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders;
    for (const auto& [name, factory] : m_Loaders) {
        if (!factory) continue;
        try {
            // A factory may return null to offer no loader; that is skipped without an error.
            if (auto loader = factory()) loaders.push_back(std::move(loader));
        } catch (const std::exception& e) {
            errors.push_back("Logger config loader '" + name + "' could not be created: " + e.what());
        }
    }
    return loaders;
}

void LoggerTypes::RegisterProgramOutput(std::string typeName, OutputFactory factory) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.types.RegisterOutput(std::move(typeName), std::move(factory));
}

void LoggerTypes::RegisterProgramLoader(std::string typeName, LoaderFactory factory) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.types.RegisterLoader(std::move(typeName), std::move(factory));
}

LoggerTypes LoggerTypes::Program() {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    // The copy is complete before the guard releases the mutex.
    return r.types;
}

}  // namespace Vestra::FilteredLogger
