#pragma once
#include "engine/core/System.h"

namespace Vestra {

// Drains ThreadUtility's main-thread queue once per frame, in the input phase (right after the
// engine's own main-thread queue, before components update). Records the main thread when added.
//   runtime.AddSystem<Vestra::MainThreadDispatcher>();
class MainThreadDispatcher : public ::Engine::System {
public:
    MainThreadDispatcher();
    void OnInput(::Engine::Runtime& runtime) override;
};

}  // namespace Vestra
