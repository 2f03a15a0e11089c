#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Quillon::HyperCasual {

// The device's country for the SDK ("DeviceRegionMechanism", child of the SDK object).
class DeviceRegionMechanism : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "DeviceRegionMechanism";
    // The platform's current locale answers its ISO 3166-1 alpha-3 country code.
    static constexpr const char* LOCALE_CLASS = "java.util.Locale";
    static constexpr const char* COUNTRY_METHOD = "getISO3Country";

    // The alpha-2 code of an alpha-3 code (any case); "" for an empty or unknown code.
    static std::string ToAlpha2(std::string_view alpha3);
    // The device's country as alpha-2; "" when the platform has none or an unknown one.
    static std::string GetDeviceRegion();
};

}  // namespace Quillon::HyperCasual
