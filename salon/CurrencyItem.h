#pragma once
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/Camera.h"

namespace Tarvo::Tech {

// One pooled flying coin: a short scatter, then a flight to the coin panel on screen (or from
// it to a place in the world); on arrival it returns to the pool with a light haptic.
class CurrencyItem : public Engine::Component {
public:
    static constexpr float kScatterSeconds = 0.2f;
    static constexpr float kSpeed = 80;              // units per second
    static constexpr float kArrivalDistance = 1;
    static constexpr float kScreenDepthBeyondNear = 50;

    Engine::Ref<Engine::GameObject> m_Target;        // world target when flying off the screen
    Engine::Ref<Engine::GameObject> m_CanvasTarget;  // screen element when flying to the screen
    bool m_MoveToCanvas = false;
    bool m_MoveFromCanvas = false;
    float delta = 2;  // scatter radius
    Engine::Ref<Engine::Camera> cam;

    void Start() override;
    void Update() override;

    void SetupCurrencyToCanvas(Engine::GameObject& startingTransform, Engine::GameObject& endTransform);
    void SetupCurrencyFromCanvas(Engine::GameObject& startingTransform, Engine::GameObject& endTransform);

    bool IsFlying() const { return m_MoveToCanvas || m_MoveFromCanvas; }

private:
    Engine::Camera* Camera();
    // The world point under a screen element, at the flight's depth in front of the camera.
    bool WorldPointOnScreen(const Engine::GameObject& element, Engine::Vector3& out);
    void MoveToward(Engine::Vector3 target);
    void Arrive();
};

}  // namespace Tarvo::Tech
