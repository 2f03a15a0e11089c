/*
 * Carries the result of an advertising identifier request as plain values, which callers read
 * through the interface and the property macro handles by field name.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "core/IAdvertisingIdentifierStatus.h"
#include "core/PropertyReader.h"

namespace Vestra::Advertisements {

// A copied answer about the advertising identifier.
struct AdvertisingIdentifierStatus : IAdvertisingIdentifierStatus {
    std::string advertisingIdentifier;
    std::string errorMessage;
    bool isSupported = false;

    // Gives an unsupported status with no identifier and no error text.
    AdvertisingIdentifierStatus() = default;
    AdvertisingIdentifierStatus(std::string identifier, std::string error, bool supported)
        : advertisingIdentifier(std::move(identifier)), errorMessage(std::move(error)), isSupported(supported) {}

    bool IsSupported() const override { return isSupported; }
    // Refers to this object's own string, so it must not be kept longer than the status itself.
    const std::string& AdvertisingIdentifier() const override { return advertisingIdentifier; }
    const std::string& ErrorMessage() const override { return errorMessage; }

    VESTRA_PROPERTY_FIELDS(AdvertisingIdentifierStatus, advertisingIdentifier, errorMessage, isSupported)
};

}  // namespace Vestra::Advertisements
