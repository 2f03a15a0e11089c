#pragma once
#include <string>

namespace Vestra::Metadata {

// The application's store identifier and the addresses of its privacy policy and terms of
// service for the device's language. Main thread.
class IApplicationMetadataService {
public:
    virtual ~IApplicationMetadataService() = default;
    // The application's package identifier.
    virtual const std::string& StoreApplicationIdentifier() const = 0;
    virtual std::string GetPrivacyPolicyUrl() const = 0;
    virtual std::string GetTermsOfServiceUrl() const = 0;
};

}  // namespace Vestra::Metadata
