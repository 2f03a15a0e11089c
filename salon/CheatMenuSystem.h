#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Finger.h"
#include "engine/ui/InputSystem.h"

namespace Tarvo::Tech {

// Opens the hidden cheat menu when a finger is held on an on-screen control for longer than
// the hold time (in real time, so slow motion does not stretch it).
class CheatMenuSystem : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> m_CheatCanvas;  // built in code, hidden, when the scene names none
    int32_t m_SceneIndex = 2;
    float m_HoldTime = 5;
    bool m_InTouch = false;
    float m_TouchStartTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OpenCheatMenu();
    void CloseCheatMenu();
    bool IsCheatMenuOpen() const { return m_CheatCanvas && m_CheatCanvas->ActiveSelf(); }

private:
    void OnFingerDown(const Engine::Finger& finger);
    void OnFingerUp(const Engine::Finger& finger);

    int m_TouchFinger = -1;
    Engine::Subscription m_Down, m_Up, m_Close, m_Keys;
};

}  // namespace Tarvo::Tech
