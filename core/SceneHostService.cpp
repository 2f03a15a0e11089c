#include "core/SceneHostService.h"

#include "core/Core.h"
#include "core/MainThreadDispatcher.h"
#include "core/ThreadUtility.h"
#include "engine/core/Runtime.h"

namespace Vestra {

void SceneHostBehaviour::Update() {
    // A dispatcher system drains the same queue earlier in the frame: once per frame is enough.
    if (GetRuntime().GetSystem<MainThreadDispatcher>()) return;
    ThreadUtility::InvokeAwaitingCallbacks();
}

SceneHostService::SceneHostService(Core& core) : m_Runtime(core.GetRuntime()) {}

void SceneHostService::Initialize() {
    ThreadUtility::SetMainThreadId();
    if (m_Host) return;
    ::Engine::GameObject& object = m_Runtime.CreateGameObject(OBJECT_NAME);
    m_Runtime.DontDestroyOnLoad(object);
    m_Host = object.AddComponent<SceneHostBehaviour>();
}

void SceneHostService::Deinitialize() {
    // At once: its routines must not run another frame after the framework stopped.
    if (SceneHostBehaviour* host = m_Host.Get()) m_Runtime.DestroyImmediate(host->GetGameObject());
    m_Host.Reset();
}

::Engine::RoutineHandle SceneHostService::StartRoutine(::Engine::Routine routine) {
    SceneHostBehaviour* host = m_Host.Get();
    return host ? host->StartRoutine(std::move(routine)) : ::Engine::RoutineHandle{};
}

void SceneHostService::StopRoutine(::Engine::RoutineHandle handle) {
    if (SceneHostBehaviour* host = m_Host.Get()) host->StopRoutine(handle);
}

}  // namespace Vestra
