/*
 * Fills the type registry with the consent interfaces and their implementations, linking each
 * implementation to its interface. ConsentStatusController depends on this: it creates the store
 * by name and looks up the advertising source among the derived types, so registration has to come
 * before a controller is built.
 */
#include "privacy/ConsentTypes.h"

#include "core/TypeRegistry.h"
#include "privacy/AdvertisingIdentifierConsentView.h"
#include "privacy/AndroidAdvertisingIdentifierStatusData.h"
#include "privacy/DataServiceConsentStatusData.h"
#include "privacy/PreferencesConsentStatusData.h"
#include "privacy/PrivacyPolicyView.h"

namespace Vestra::Privacy {

void RegisterConsentTypes(TypeRegistry& types) {
    types.Register<IConsentView>();
    types.Register<PrivacyPolicyView>().Derives<IConsentView>();
    types.Register<AdvertisingIdentifierConsentView>().Derives<IConsentView>();
    types.Register<IConsentStatusData>();
    types.Register<PreferencesConsentStatusData>().Derives<IConsentStatusData>();
    types.Register<DataServiceConsentStatusData>().Derives<IConsentStatusData>();
    types.Register<IAdvertisingIdentifierStatusData>();
    types.Register<AndroidAdvertisingIdentifierStatusData>().Derives<IAdvertisingIdentifierStatusData>();
}

}  // namespace Vestra::Privacy
