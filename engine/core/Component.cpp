/*
 * Connects a component to its owner and, through it, to the runtime. Enable changes and routine
 * calls are passed on to the runtime, so the component needs an owner before they can be used.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }
Runtime& Component::GetRuntime() const { return m_GameObject->GetRuntime(); }

bool Component::IsActiveAndEnabled() const {
    // The owner is tested before it is used, so a component without one simply counts as inactive.
    return m_Enabled && !m_Dead && m_GameObject && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // Before m_Awoken is set, or once dead, only the flag changes and no handler is sent.
    if (!m_Awoken || m_Dead) return;
    if (enabled) GetRuntime().SendEnable(*this);
    else GetRuntime().SendDisable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) return {};  // an inactive component cannot run routines
    return GetRuntime().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetRuntime().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetRuntime().Routines().StopAll(*this); }

// Returns whether a handler was registered under the name; the handler itself reports no result.
bool Component::HandleMessage(const std::string& method, const std::string& argument) {
    auto it = m_Messages.find(method);
    if (it == m_Messages.end()) return false;
    auto handler = it->second;  // the handler may register others
    handler(argument);
    return true;
}

}  // namespace Engine
