#pragma once
#include <type_traits>

namespace Vestra {

// The type a service class is registered and looked up by: the interface it names with
// `using ServiceIdentifyingType = IMyService;`, else the class itself.
template <typename Service>
struct ServiceIdentifyingTypeAttribute {
    using Type = Service;
    static constexpr bool IsDeclared = false;
};
template <typename Service>
requires requires { typename Service::ServiceIdentifyingType; }
struct ServiceIdentifyingTypeAttribute<Service> {
    using Type = typename Service::ServiceIdentifyingType;
    static constexpr bool IsDeclared = true;
    static_assert(std::is_base_of_v<Type, Service>, "a service's identifying type must be one of its bases");
};

template <typename Service>
using ServiceIdentifyingTypeOf = typename ServiceIdentifyingTypeAttribute<Service>::Type;

}  // namespace Vestra
