#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/ConsentStatus.h"
#include "core/ConsentType.h"
#include "core/PropertyReader.h"

namespace Vestra::Privacy {

// Reads a consent type mask: a whole number from 0 to 31.
std::optional<ConsentType> ConsentTypeFromProperty(const nlohmann::json& value);
// Reads a status: a whole number from 0 to 2.
std::optional<ConsentStatus> ConsentStatusFromProperty(const nlohmann::json& value);

// One row of the consent configuration: which view asks for which types.
struct ConsentTypeViewConfiguration {
    ConsentType consentType = ConsentType::None;  // may be a mask
    std::string consentViewTypeName;              // a view type's name in the type registry
    bool askForConsentAutomatically = false;

    static void ReadProperties(const nlohmann::json& tree, ConsentTypeViewConfiguration& record,
                               PropertyReader& reader);
};

}  // namespace Vestra::Privacy
