#pragma once
#include "core/ServiceDescriptor.h"

namespace Vestra {

// Whether a failed initialisation of a service class fails the whole framework start: the class
// declares `static constexpr ServiceInitializationConfiguration InitializationConfiguration{...}`;
// without it, a failure fails only that service.
template <typename Service>
struct ServiceInitializationConfigurationAttribute {
    static constexpr ServiceInitializationConfiguration Value{};
};
template <typename Service>
requires requires { Service::InitializationConfiguration; }
struct ServiceInitializationConfigurationAttribute<Service> {
    static constexpr ServiceInitializationConfiguration Value = Service::InitializationConfiguration;
};

template <typename Service>
constexpr bool FailCoreInitializationOnServiceInitializationFail =
    ServiceInitializationConfigurationAttribute<Service>::Value.FailCoreInitializationOnServiceInitializationFail;

}  // namespace Vestra
