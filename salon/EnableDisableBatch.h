#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech {

// Switches a set of objects on or off at once (bound to buttons and events).
class EnableDisableBatch : public Engine::Component {
public:
    static void enableBatch(const std::vector<Engine::Ref<Engine::GameObject>>& objects);
    static void disableBatch(const std::vector<Engine::Ref<Engine::GameObject>>& objects);
};

}  // namespace Tarvo::Tech
