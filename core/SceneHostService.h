#pragma once
#include "core/CoreService.h"
#include "core/ISceneHostService.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Runtime;
}

namespace Vestra {

class Core;

// The component on the host object: drains ThreadUtility's main-thread queue once per frame,
// in its update (unless the runtime already has a MainThreadDispatcher doing it).
class SceneHostBehaviour : public ::Engine::Component {
public:
    void Update() override;
};

// The scene host: at start it records the main thread and creates the persistent object
// "VestraSceneHost", which runs routines and drains the main-thread queue each frame.
class SceneHostService : public CoreService, public ISceneHostService {
public:
    using ServiceIdentifyingType = ISceneHostService;
    static constexpr const char* OBJECT_NAME = "VestraSceneHost";

    explicit SceneHostService(Core& core);

    void Initialize() override;
    void Deinitialize() override;

    ::Engine::RoutineHandle StartRoutine(::Engine::Routine routine) override;
    void StopRoutine(::Engine::RoutineHandle handle) override;
    bool IsRunning() const override { return m_Host != nullptr; }

private:
    ::Engine::Runtime& m_Runtime;
    ::Engine::Ref<SceneHostBehaviour> m_Host;
};

}  // namespace Vestra
