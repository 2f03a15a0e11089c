#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "idle_arcade/IZoneItem.h"
#include "salon/ServiceType.h"

namespace Engine {
class Animator;
class Image;
}  // namespace Engine

namespace Tarvo::Tech {

class HapticManager;
class PlayerStackManager;

// A counter that hands the player one item of its service per fill while the player stands in it.
class StackCounterZone : public IdleArcade::IZoneItem {
public:
    ServiceType m_CounterType = ServiceType::HAIRCUT;
    Engine::Ref<Engine::Animator> m_ModelAnimator;
    Engine::Ref<Engine::GameObject> m_RadialBarHolder;
    Engine::Ref<Engine::Image> m_RadialFill;
    Engine::Ref<Engine::GameObject> m_SpawnPoint;
    float m_MaxTime = 1;
    float m_OpenDelay = 0.8f;  // seconds from the start of a fill to the counter's "Give" animation
    Engine::Ref<PlayerStackManager> m_PlayerStack;  // the player's stack when unset
    Engine::Ref<HapticManager> m_HapticManager;      // taken from TarvoSDK when unset

    ServiceType CounterServiceType() const { return m_CounterType; }

    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;

    void Start() override;
    void OnDisable() override;

    bool IsFilling() const { return m_FillTween.IsActive(); }
    float FillAmount() const { return m_Fill; }

private:
    PlayerStackManager* Stack();
    void StartFill(float seconds);
    void OnFillComplete();
    void OpenCounterStack();
    void SetFill(float amount);
    void StopFill();

    Engine::Tween m_FillTween;
    Engine::Tween m_OpenCall;
    float m_Fill = 0;
};

}  // namespace Tarvo::Tech
