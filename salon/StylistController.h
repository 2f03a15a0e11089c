#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "salon/ServiceType.h"

namespace Engine {
class Animator;
class NavMeshAgent;
}  // namespace Engine

namespace Tarvo::Tech {

class SalonChair;
class StackItem;

// A hired stylist: fetches the tool for a waiting customer's service, walks to the chair and
// serves; gives up when the player takes the chair first.
class StylistController : public Engine::Component {
public:
    enum class Stylist : int32_t { ONE = 0, TWO = 1 };
    enum class StylistState : int32_t { IDLE = 0, CUTTING = 1, DYEING = 2, MOVE_TO_CHAIR = 3, MOVE_TO_STACK = 4 };

    Stylist m_StylistType = Stylist::ONE;
    Engine::Ref<Engine::NavMeshAgent> m_AIAgent;
    Engine::Ref<Engine::Animator> m_StylistAnimator;
    std::vector<Engine::Ref<Engine::Animator>> m_SissorsAnimator;
    std::vector<Engine::Ref<Engine::GameObject>> m_SprayCans;
    Engine::Ref<Engine::GameObject> m_StackParent;
    Engine::Template m_ScissorsStackItem;
    Engine::Template m_PaintCanStackItem;
    Engine::Vector3 m_HaircutLookDirecton;
    bool IsStylistFree = true;

    void AssignChairToStylist(SalonChair& chair);
    float GetHaircutTime();
    void SetHaircutChairDirection(SalonChair& chair);
    void ChangeState(StylistState newState);
    StylistState CurrentState() const { return m_CurrentStylistState; }
    SalonChair* Chair() const;

protected:
    StylistState m_CurrentStylistState = StylistState::IDLE;
};

}  // namespace Tarvo::Tech
