#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

// What a customer wants, a stack item carries and a stack counter gives out.
enum class ServiceType : int32_t { HAIRCUT = 0, DYE = 1 };

inline constexpr auto kServiceTypeNames = Engine::MakeEnumNames<ServiceType>(
    "service type", {{"HAIRCUT", ServiceType::HAIRCUT}, {"DYE", ServiceType::DYE}}, "UNKNOWN_SERVICE");
inline constexpr auto kAllServiceTypes = kServiceTypeNames.Values();

}  // namespace Tarvo::Tech

// Scene files name a service ("DYE") or give its value (1).
template <>
struct Engine::FieldCodec<Tarvo::Tech::ServiceType> : Engine::NamedEnumCodec<Tarvo::Tech::kServiceTypeNames> {};
