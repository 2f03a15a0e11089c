#include "salon/Billboard.h"

#include "engine/core/Transform.h"
#include "salon/GameManager.h"

namespace Tarvo::Tech {

void Billboard::Start() {
    if (!m_Target)
        if (GameManager* manager = GameManager::Instance()) m_Target = Engine::RefTo(manager->MainBrainCamera());
    // The camera service moves the camera after the late updates: follow it at the end of the frame.
    StartRoutine(FollowAfterEveryFrame());
    m_Following = true;
}

void Billboard::OnEnable() {
    // Routines stop with a disable; Start has already run when the billboard comes back.
    if (m_Following) StartRoutine(FollowAfterEveryFrame());
}

void Billboard::Face() {
    if (m_Target) GetTransform().SetRotation(m_Target->GetTransform().Rotation());
}

Engine::Routine Billboard::FollowAfterEveryFrame() {
    while (true) {
        co_await Engine::WaitForEndOfFrame{};
        Face();
    }
}

}  // namespace Tarvo::Tech
