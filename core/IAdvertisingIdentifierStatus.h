#pragma once
#include <string>

namespace Vestra::Advertisements {

// What the device says about its advertising identifier.
class IAdvertisingIdentifierStatus {
public:
    virtual ~IAdvertisingIdentifierStatus() = default;
    virtual bool IsSupported() const = 0;
    virtual const std::string& AdvertisingIdentifier() const = 0;
    virtual const std::string& ErrorMessage() const = 0;
};

}  // namespace Vestra::Advertisements
