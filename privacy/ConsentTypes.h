#pragma once

namespace Vestra {
class TypeRegistry;
}

namespace Vestra::Privacy {

// Registers the consent module's types so that the configuration can name them: the views
// (PrivacyPolicyView, AdvertisingIdentifierConsentView), the status stores
// (PreferencesConsentStatusData, DataServiceConsentStatusData) and the platform's source of the
// AdvertisingIdentifier status (AndroidAdvertisingIdentifierStatusData).
void RegisterConsentTypes(TypeRegistry& types);

}  // namespace Vestra::Privacy
