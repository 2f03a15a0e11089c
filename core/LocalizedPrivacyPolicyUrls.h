#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "core/PropertyReader.h"

namespace Vestra::Metadata {

// The policy and terms addresses for the devices of one language.
struct LocalizedPrivacyPolicyUrls {
    std::string isoLanguageCode;  // two letters, "de"; compared ignoring case
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;

    VESTRA_PROPERTY_FIELDS(LocalizedPrivacyPolicyUrls, isoLanguageCode, privacyPolicyUrl, termsOfServiceUrl)
};

}  // namespace Vestra::Metadata
