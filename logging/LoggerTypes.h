#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "logging/ILoggerOutput.h"
#include "logging/ILoggerOutputConfigLoader.h"

namespace Vestra::FilteredLogger {

// The output types a configuration can name and the configuration loaders the logger finds at
// creation: a registry of factories in place of scanning the program for implementing types.
class LoggerTypes {
public:
    using OutputFactory = std::function<std::shared_ptr<ILoggerOutput>()>;
    using LoaderFactory = std::function<std::shared_ptr<ILoggerOutputConfigLoader>()>;

    // Knows EngineOutput and ConsoleOutput, and no loaders.
    LoggerTypes();

    void RegisterOutput(std::string typeName, OutputFactory factory);
    template <typename TOutput>
    void RegisterOutput(std::string typeName) {
        RegisterOutput(std::move(typeName), [] { return std::make_shared<TOutput>(); });
    }
    // Loaders are created in the order of their type names, as a module scan would list them.
    void RegisterLoader(std::string typeName, LoaderFactory factory);

    // A new instance of that output type, or null when the name is unknown.
    std::shared_ptr<ILoggerOutput> CreateOutput(std::string_view typeName) const;
    // A loader whose factory fails is left out and its failure added to `errors`.
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> CreateLoaders(std::vector<std::string>& errors) const;

    // The program's registrations, read once when the process's logger is created: modules
    // register their loaders and outputs before the first use of Log.
    static void RegisterProgramOutput(std::string typeName, OutputFactory factory);
    static void RegisterProgramLoader(std::string typeName, LoaderFactory factory);
    static LoggerTypes Program();

private:
    std::map<std::string, OutputFactory, std::less<>> m_Outputs;
    std::map<std::string, LoaderFactory, std::less<>> m_Loaders;
};

}  // namespace Vestra::FilteredLogger
