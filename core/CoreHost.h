#pragma once
#include "engine/core/Component.h"

namespace Vestra {

// Lives on the framework's persistent object: when the runtime shuts down, objects go first,
// while every engine system still exists, so the services are stopped from here.
class CoreHost : public ::Engine::Component {
public:
    void OnDestroy() override;
};

}  // namespace Vestra
