#pragma once
#include <string>

#include "core/ApplicationMetadataConfigNode.h"
#include "core/CoreService.h"
#include "core/IApplicationMetadataService.h"

namespace Vestra {
class Config;
class Core;
}

namespace Vestra::Metadata {

// Answers from the node "core_applicationMetadata", read at start: the addresses of the first
// localized entry for the device's language (SystemLocaleProvider), else the node's own.
class ApplicationMetadataService : public CoreService, public IApplicationMetadataService {
public:
    using ServiceIdentifyingType = IApplicationMetadataService;

    explicit ApplicationMetadataService(Core& core) : m_Core(core) {}

    void Initialize() override;

    const std::string& StoreApplicationIdentifier() const override { return m_Identifier; }
    std::string GetPrivacyPolicyUrl() const override;
    std::string GetTermsOfServiceUrl() const override;

    const ApplicationMetadataConfigNode& Node() const { return m_Node; }

private:
    // The entry for the device's language, or none.
    const LocalizedPrivacyPolicyUrls* Localized() const;
    bool TakeShippedAddresses(const Config& config);

    Core& m_Core;
    std::string m_Identifier;
    ApplicationMetadataConfigNode m_Node;
};

}  // namespace Vestra::Metadata
