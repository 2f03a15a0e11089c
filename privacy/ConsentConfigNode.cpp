/*
 * Fills a consent configuration record from its JSON tree, one named property after another.
 */
#include "privacy/ConsentConfigNode.h"

namespace Vestra::Privacy {

void ConsentConfigNode::ReadProperties(const nlohmann::json& tree, ConsentConfigNode& record, PropertyReader& reader) {
    reader.Field(tree, "consentTypeViewConfigurations", record.consentTypeViewConfigurations);
    // The vector alone can't tell an empty list from a missing one: `[]` sets the flag and nothing
    // is asked automatically, while no key, or a value that is no array, leaves it false.
    auto list = tree.find("consentTypeViewConfigurations");
    record.hasConsentTypeViewConfigurations = list != tree.end() && list->is_array();
    reader.Field(tree, "consentManagementViewTypeName", record.consentManagementViewTypeName);
    reader.Field(tree, "consentStatusDataTypeName", record.consentStatusDataTypeName);
    reader.Field(tree, "maskAdvertisingIdentifierValueWhenNotRequired",
                 record.maskAdvertisingIdentifierValueWhenNotRequired);
    reader.FieldAs(tree, "editorAdvertisingIdentifierConsentStatus", record.editorAdvertisingIdentifierConsentStatus,
                   ConsentStatusFromProperty, "a consent status, a whole number from 0 to 2");
}

}  // namespace Vestra::Privacy
