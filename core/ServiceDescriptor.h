#pragma once
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Vestra {

// Whether a failed initialisation of a service fails the whole framework start. A service class
// carries it as `static constexpr ServiceInitializationConfiguration InitializationConfiguration{...}`;
// the interface it is looked up by, as `using ServiceIdentifyingType = IMyService;`.
struct ServiceInitializationConfiguration {
    bool FailCoreInitializationOnServiceInitializationFail = false;
};

// Another service named by its type or by its type name (full "Vestra.Data.IDataService" or
// simple "IDataService", of its class or of any interface it is registered by).
struct ServiceReference {
    std::optional<std::type_index> type{};
    std::string name{};
};

// What the registry knows of one installed service besides how to create it.
struct ServiceDescriptor {
    std::string typeName;                    // the class's full name
    std::vector<std::string> identifyingTypeNames;
    ServiceInitializationConfiguration initialization{};
    std::vector<ServiceReference> requiredServices;        // started first; missing or failed fails this one
    std::vector<ServiceReference> initializeAfterServices; // started first when installed
};

}  // namespace Vestra
