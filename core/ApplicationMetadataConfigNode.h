#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ConfigNode.h"
#include "core/LocalizedPrivacyPolicyUrls.h"
#include "core/PropertyReader.h"

namespace Vestra::Metadata {

// The application's identity and legal addresses, the node "core_applicationMetadata".
struct ApplicationMetadataConfigNode : ConfigNode {
    static constexpr const char* Key = "core_applicationMetadata";
    static constexpr const char* DefaultNodeFileName = "Application Metadata Config Node";
    // Where attribution reports of advertising went, and where they go since the endpoint moved.
    static constexpr const char* FORMER_ATTRIBUTION_REPORT_ENDPOINT = "https://attribution.apps.example/v1/report";
    static constexpr const char* ATTRIBUTION_REPORT_ENDPOINT = "https://attribution.apps.example/v2/report";

    int32_t companyIndex = 0;
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
    std::string advertisingAttributionReportEndpoint = ATTRIBUTION_REPORT_ENDPOINT;
    std::string appStoreId;

    // Moves a node still on the former default endpoint to the current one; true when it changed.
    bool Upgrade();

    VESTRA_PROPERTY_FIELDS(ApplicationMetadataConfigNode, companyIndex, termsOfServiceUrl, privacyPolicyUrl,
                           localizedUrls, advertisingAttributionReportEndpoint, appStoreId)
};

}  // namespace Vestra::Metadata
