/*
 * Stops the core's services on component destruction, provided the runtime has a Core.
 */
#include "core/CoreHost.h"

#include "core/Core.h"
#include "engine/core/Runtime.h"

namespace Vestra {

void CoreHost::OnDestroy() {
    if (Core* core = GetRuntime().GetSystem<Core>()) core->Deinitialize();
}

}  // namespace Vestra
