/*
 * Maps services to names and back, and reads them from scene data. Both lookups walk
 * kAllServiceTypes and compare against ServiceTypeName, so a new service is found only once it is
 * in that array and in the switch.
 */
#include "salon/ServiceType.h"

#include <string>

namespace Tarvo::Tech {

std::string_view ServiceTypeName(ServiceType type) {
    switch (type) {
        case ServiceType::HAIRCUT: return "HAIRCUT";
        case ServiceType::DYE: return "DYE";
    }
    return "UNKNOWN_SERVICE";
}

std::optional<ServiceType> ServiceTypeFromName(std::string_view name) {
    for (ServiceType type : kAllServiceTypes)
        if (ServiceTypeName(type) == name) return type;
    return std::nullopt;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::ServiceType>::Read(const nlohmann::json& j, Tarvo::Tech::ServiceType& out,
                                                        FieldContext& ctx) {
    using Tarvo::Tech::ServiceType;
    for (ServiceType type : Tarvo::Tech::kAllServiceTypes) {
        const bool byName = j.is_string() && j.get<std::string>() == Tarvo::Tech::ServiceTypeName(type);
        const bool byValue = j.is_number_integer() && j.get<int64_t>() == static_cast<int64_t>(type);
        // "DYE" and 1 both give DYE, while "dye", 2 and 1.0 match nothing and leave out unchanged.
        if (byName || byValue) {
            out = type;
            return true;
        }
    }
    ctx.error = "names no service type (HAIRCUT, DYE): " + j.dump();
    return false;
}
