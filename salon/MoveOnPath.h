#pragma once
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Tarvo::Tech {

// Moves an object's local position along a fixed polyline, slowed to a fifth while a finger is down.
class MoveOnPath : public Engine::Component {
public:
    static constexpr int kLoopCount = 2000;
    static constexpr float kSlowSpeed = 0.2f;

    std::vector<Engine::Vector3> wayPoints;
    Engine::Ref<Engine::GameObject> target;  // itself when unset
    float duration = 1;
    Engine::Ease ease = Engine::Ease::Linear;
    bool loop = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Pause() { m_Paused = true; }
    void OnGameOver() { Pause(); }
    // Pauses only when `data` is this object's parent.
    void OnStopAnimationsInTrampoline(const Engine::GameObject* data);

    bool IsRunning() const { return m_Running && !m_Paused; }
    float SpeedFactor() const { return m_SpeedFactor; }
    int LoopsPlayed() const { return m_LoopsPlayed; }

private:
    Engine::Vector3 PointAt(float distance) const;

    std::vector<Engine::Vector3> m_Points;
    std::vector<float> m_Lengths;  // cumulative, one per point
    float m_Elapsed = 0;
    float m_SpeedFactor = 1;
    int m_LoopsPlayed = 0;
    bool m_Running = false;
    bool m_Paused = false;
    Engine::Subscription m_FingerDown;
    Engine::Subscription m_FingerUp;
};

}  // namespace Tarvo::Tech
