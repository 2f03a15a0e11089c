#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/ConfigNode.h"
#include "core/ConsentStatus.h"
#include "core/PropertyReader.h"
#include "privacy/ConsentTypeViewConfiguration.h"

namespace Vestra::Privacy {

// The consent service's configuration, the node "consent" of the configuration store.
struct ConsentConfigNode : ConfigNode {
    static constexpr const char* Key = "consent";
    static constexpr const char* DefaultNodeFileName = "Consent Config Node";

    std::vector<ConsentTypeViewConfiguration> consentTypeViewConfigurations;
    // Whether the node holds the list at all: without one, automatic asking covers every type.
    bool hasConsentTypeViewConfigurations = false;
    std::string consentManagementViewTypeName;
    std::string consentStatusDataTypeName;
    // Carried with their defaults; nothing here reads them.
    bool maskAdvertisingIdentifierValueWhenNotRequired = true;
    ConsentStatus editorAdvertisingIdentifierConsentStatus = ConsentStatus::Granted;

    static void ReadProperties(const nlohmann::json& tree, ConsentConfigNode& record, PropertyReader& reader);
};

}  // namespace Vestra::Privacy
