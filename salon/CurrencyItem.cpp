/*
 * Flies one coin in two phases: a setup call starts a short scatter tween, whose completion raises
 * one of two flags, and Update then steers the coin to its target every frame. At most one flag is
 * up at a time. A target on the canvas is converted to a world point each frame, so the flight
 * follows a moving camera. Arrive lowers the flags and deactivates the object.
 */
#include "salon/CurrencyItem.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/HapticManager.h"
#include "salon/CameraProjection.h"
#include "salon/GameManager.h"

namespace Tarvo::Tech {

void CurrencyItem::Start() {
    if (!cam)
        if (GameManager* manager = GameManager::Instance()) cam = Engine::RefTo(manager->MainBrainCamera());
}

// Looks again on each call until a camera is found, which covers a GameManager that appears after
// Start.
Engine::Camera* CurrencyItem::Camera() {
    if (!cam)
        if (GameManager* manager = GameManager::Instance()) cam = Engine::RefTo(manager->MainBrainCamera());
    return cam.Get();
}

// Without a camera it returns false and leaves out untouched; SetupCurrencyFromCanvas relies on
// this to keep the start object's own position as its fallback.
bool CurrencyItem::WorldPointOnScreen(const Engine::GameObject& element, Engine::Vector3& out) {
    Engine::Camera* camera = Camera();
    if (!camera) return false;
    const Engine::Vector2 screenSize = Engine::UISystem::ScreenSizeOf(GetRuntime());
    const Engine::Vector2 screen = CameraProjection::ScreenPositionOf(element, camera, screenSize);
    out = CameraProjection::ScreenToWorldPoint(*camera, screen, camera->m_NearClip + kScreenDepthBeyondNear,
                                               screenSize);
    return true;
}

void CurrencyItem::SetupCurrencyToCanvas(Engine::GameObject& startingTransform, Engine::GameObject& endTransform) {
    // Both flags stay down until the scatter ends, so that Update does not fight the tween over
    // the position. IsFlying is therefore false during the scatter.
    m_MoveToCanvas = m_MoveFromCanvas = false;
    m_CanvasTarget = endTransform;
    Engine::Random& random = GetRuntime().GetRandom();
    // The height offset is never negative, so coins burst sideways and upwards: with delta 2, x
    // and z range from -2 to 2 and y from 0 to 2.
    const Engine::Vector3 scatter(random.Range(-delta, delta), random.Range(0.f, delta), random.Range(-delta, delta));
    Engine::Transform& t = GetTransform();
    // A reused coin may still have a tween from its last use, whose callback could raise a flag in
    // the middle of this scatter.
    Engine::Tweens::KillTweensOf(GetGameObject());
    Engine::Tweens::Move(t, startingTransform.GetTransform().Position() + scatter, kScatterSeconds)
        .SetEase(Engine::Ease::OutQuart)
        .OnComplete([this] { m_MoveToCanvas = true; });
}

void CurrencyItem::SetupCurrencyFromCanvas(Engine::GameObject& startingTransform, Engine::GameObject& endTransform) {
    m_MoveToCanvas = m_MoveFromCanvas = false;
    m_Target = endTransform;
    Engine::Vector3 p = startingTransform.GetTransform().Position();
    WorldPointOnScreen(startingTransform, p);
    Engine::Transform& t = GetTransform();
    t.SetPosition(p);
    Engine::Random& random = GetRuntime().GetRandom();
    const Engine::Vector3 scatter(random.Range(-delta, delta), random.Range(-delta, delta), random.Range(-delta, delta));
    Engine::Tweens::KillTweensOf(GetGameObject());
    Engine::Tweens::Move(t, p + scatter, kScatterSeconds)
        .SetEase(Engine::Ease::OutQuart)
        .OnComplete([this] { m_MoveFromCanvas = true; });
}

void CurrencyItem::Update() {
    if (m_MoveToCanvas) {
        Engine::Vector3 target;
        if (!m_CanvasTarget || !WorldPointOnScreen(*m_CanvasTarget, target)) {
            Arrive();  // nowhere to fly to: the coin goes back to the pool
            return;
        }
        MoveToward(target);
    } else if (m_MoveFromCanvas) {
        if (!m_Target) {
            Arrive();
            return;
        }
        MoveToward(m_Target->GetTransform().Position());
    }
}

void CurrencyItem::MoveToward(Engine::Vector3 target) {
    Engine::Transform& t = GetTransform();
    // At 60 frames per second a step is 80 / 60, about 1.33 units, more than the arrival distance
    // of 1. MoveTowards stops at the target, so the coin cannot jump back and forth across it.
    const float step = kSpeed * GetRuntime().GetClock().DeltaTime();
    t.SetPosition(Engine::Vector3::MoveTowards(t.Position(), target, step));
    if (Engine::Vector3::Distance(t.Position(), target) < kArrivalDistance) Arrive();
}

void CurrencyItem::Arrive() {
    m_MoveToCanvas = m_MoveFromCanvas = false;
    GetGameObject().SetActive(false);
    if (HapticManager* haptics = TarvoSDK::TryGet<HapticManager>()) haptics->PlayHaptic(Engine::HapticType::LightImpact);
}

}  // namespace Tarvo::Tech
