/*
 * Turns a wanted direction and wanted taps into the input a person would give: a stick deflection
 * and finger events. SetDirection and TapAt only record the request, and Apply passes it on once a
 * frame. A tap takes two of those calls, finger down in the first and up in the second, and
 * another tap is refused until both have gone out.
 */
#include "app/AutopilotInput.h"

#include "app/AdvertControls.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Salon {

std::optional<Engine::Vector2> ButtonScreenCentre(const Engine::Button& button) {
    if (!button.GetGameObject().ActiveInHierarchy() || !button.IsInteractable()) return std::nullopt;
    const Engine::Runtime& runtime = button.GetRuntime();
    const Engine::Vector2 screen = Engine::UISystem::ScreenSizeOf(runtime);
    const Engine::UIRect rect = Engine::RectTransform::FrameOf(button.GetGameObject(), screen).ScreenRect();
    const Engine::Vector2 centre = rect.Center();
    // The edges count as on screen: with a width of 1280, a centre at x 1280 passes and one at
    // 1281 gives none.
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return std::nullopt;
    // Under an advert (the banner strip, or anything behind a full-screen one) a finger presses the advert.
    if (const auto* adverts = runtime.GetSystem<AdvertControls>(); adverts && adverts->Takes(centre)) return std::nullopt;
    return centre;
}

Engine::Joystick* AutopilotInput::FindJoystick(Engine::Runtime& runtime) {
    Engine::Joystick* stick = m_Joystick.Get();
    if (stick && stick->GetGameObject().ActiveInHierarchy()) return stick;
    // A scene without a stick is searched about twice a second, not every frame.
    if (m_LookupCooldown-- > 0) return nullptr;
    // Counted in calls: after a search the next 30 return null and the 31st searches again. A
    // stick found here and lost later waits out the same 30.
    m_LookupCooldown = 30;
    stick = runtime.FindObjectOfType<Engine::Joystick>();
    m_Joystick = Engine::RefTo(stick);
    return stick;
}

void AutopilotInput::SetJoystick(Engine::Joystick* stick) {
    if (stick == m_Joystick.Get()) return;
    // Apply writes only to the current stick, so the old one is zeroed here or its last direction
    // would not be cleared.
    if (Engine::Joystick* old = m_Joystick.Get()) old->SetExternalDirection({});
    m_Joystick = Engine::RefTo(stick);
}

bool AutopilotInput::Tap(const Engine::Button& button) {
    auto centre = ButtonScreenCentre(button);
    return centre && TapAt(*centre);
}

bool AutopilotInput::TapAt(Engine::Vector2 screenPoint) {
    if (m_TapPhase != TapPhase::None) return false;
    m_TapPoint = screenPoint;
    m_TapPhase = TapPhase::Down;
    return true;
}

void AutopilotInput::Apply(Engine::Runtime& runtime) {
    if (Engine::Joystick* stick = FindJoystick(runtime)) stick->SetExternalDirection(m_Direction);
    ApplyTap(runtime);
}

void AutopilotInput::ApplyTap(Engine::Runtime& runtime) {
    auto* input = runtime.GetSystem<Engine::InputSystem>();
    if (!input) {
        // Drops a pending tap, or Tapping would stay true and TapAt would refuse new ones while
        // there is no input system.
        m_TapPhase = TapPhase::None;
        return;
    }
    switch (m_TapPhase) {
        case TapPhase::None: break;
        case TapPhase::Down:
            input->InjectFingerDown(kTapFinger, m_TapPoint);
            m_TapPhase = TapPhase::Up;
            break;
        case TapPhase::Up:
            input->InjectFingerUp(kTapFinger, m_TapPoint);
            m_TapPhase = TapPhase::None;
            break;
    }
}

void AutopilotInput::Release() {
    // Zeroed as well as the stick, or the next Apply would push the old direction again. A tap
    // under way is left to finish.
    m_Direction = {};
    if (Engine::Joystick* stick = m_Joystick.Get()) stick->SetExternalDirection({});
}

}  // namespace Salon
