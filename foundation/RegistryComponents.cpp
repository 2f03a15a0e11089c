/*
 * Makes TarvoSDK and DBManager known to the component registry by name, with TarvoSDK's start
 * switch and manager list as its named fields.
 */
#include "foundation/RegistryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"

namespace Tarvo::Tech {

void RegisterRegistryComponents(Engine::ComponentRegistry& registry) {
    registry.Register<TarvoSDK>("TarvoSDK")
        .Field("m_InitOnAwake", &TarvoSDK::m_InitOnAwake)
        .Field("m_ManagerTransforms", &TarvoSDK::m_ManagerTransforms);
    registry.Register<DBManager>("DBManager");
}

}  // namespace Tarvo::Tech
