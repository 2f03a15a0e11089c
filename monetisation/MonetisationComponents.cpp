#include "monetisation/MonetisationComponents.h"

#include "monetisation/GameSDKInitialize.h"

namespace Tarvo::Tech {

void RegisterMonetisationComponents(Engine::ComponentRegistry& registry) {
    registry.Register<::GameSDKInitialize>("GameSDKInitialize");
}

}  // namespace Tarvo::Tech
