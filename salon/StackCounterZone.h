#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "idle_arcade/IZoneItem.h"
#include "salon/ServiceType.h"

namespace Engine {
class Animator;
class Image;
}  // namespace Engine

namespace Tarvo::Tech {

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

    ServiceType CounterServiceType() const { return m_CounterType; }

    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;
};

}  // namespace Tarvo::Tech
