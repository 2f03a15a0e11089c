/*
 * Ties each publisher SDK component class to a text name in the caller's registry and keeps no
 * state of its own; the names are plain literals, so renaming a class leaves its registered name
 * unchanged.
 */
#include "publisher_sdk/PublisherSdkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "publisher_sdk/AnalyticsTracker.h"
#include "publisher_sdk/AppsFlyerProvider.h"
#include "publisher_sdk/DeviceRegionMechanism.h"
#include "publisher_sdk/FirebaseManager.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "publisher_sdk/OrvexSDK.h"

namespace Quillon::HyperCasual {

void RegisterPublisherSdkComponents(Engine::ComponentRegistry& registry) {
    registry.Register<FirebaseRemoteConfig>("FirebaseRemoteConfig");
    registry.Register<OrvexSDK>("OrvexSDK");
    registry.Register<AnalyticsTracker>("AnalyticsTracker");
    registry.Register<DeviceRegionMechanism>("DeviceRegionMechanism");
    // The leading :: picks the class from the global namespace, and the registered name leaves
    // that qualifier out.
    registry.Register<::FirebaseManager>("FirebaseManager");
    registry.Register<AppsFlyerProvider>("AppsFlyerProvider");
}

}  // namespace Quillon::HyperCasual
