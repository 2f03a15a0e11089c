#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

// What a customer wants, a stack item carries and a stack counter gives out.
enum class ServiceType : int32_t { HAIRCUT = 0, DYE = 1 };

inline constexpr std::array<ServiceType, 2> kAllServiceTypes{ServiceType::HAIRCUT, ServiceType::DYE};

// "HAIRCUT", "DYE"; "UNKNOWN_SERVICE" outside the enumeration.
std::string_view ServiceTypeName(ServiceType type);
std::optional<ServiceType> ServiceTypeFromName(std::string_view name);

}  // namespace Tarvo::Tech

// Scene files name a service ("DYE") or give its value (1).
template <>
struct Engine::FieldCodec<Tarvo::Tech::ServiceType> {
    static constexpr const char* TypeName() { return "service type"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::ServiceType& out, FieldContext& ctx);
};
