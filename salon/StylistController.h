#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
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
class SalonManager;
class StackItem;

// A hired stylist: fetches the tool for a waiting customer's service, walks to the chair and
// serves; gives up when the player takes the chair first.
class StylistController : public Engine::Component {
public:
    enum class Stylist : int32_t { ONE = 0, TWO = 1 };
    enum class StylistState : int32_t { IDLE = 0, CUTTING = 1, DYEING = 2, MOVE_TO_CHAIR = 3, MOVE_TO_STACK = 4 };
    static constexpr float kWalkingForward = 0.65f;
    // Stylists fetch a tool standing this far along -z from the stack counter.
    static constexpr float kStackApproachDistance = 4.0f;
    static constexpr float kSlideSeconds = 0.5f;
    // A walk that has not moved for this long (pushed off its end by a neighbour) counts as done.
    static constexpr float kStuckSeconds = 1.0f;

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
    ServiceType ServicePerforming() const { return m_ServicePerforming; }
    // The tool carried, or none.
    Engine::GameObject* CarriedTool() const { return m_StackItemObject.Get(); }
    StackItem* CarriedStackItem() const { return m_StackItem.Get(); }
    float WalkingSpeed();

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    StylistState m_CurrentStylistState = StylistState::IDLE;

private:
    void EnterState(StylistState state);
    void UpdateWalking();
    bool WalkEnded();
    bool ChairTakenByOthers() const;
    void SetAgentActive(bool active);
    void ApplyWalkingSpeed();
    void StartChairService();
    void PickUpTool();
    void DropTool();
    bool CarriesToolFor(ServiceType service) const;
    void ShowScissors(bool show);
    void ShowSprayCans(bool show);
    void SetBool(const char* name, bool value);
    void SetForward(float value);

    Engine::Ref<SalonManager> m_SalonManager;
    Engine::Ref<SalonChair> m_Chair;
    ServiceType m_ServicePerforming = ServiceType::HAIRCUT;
    Engine::Ref<StackItem> m_StackItem;
    Engine::Ref<Engine::GameObject> m_StackItemObject;
    ServiceType m_StackItemService = ServiceType::HAIRCUT;
    float m_StillSeconds = 0;
};

}  // namespace Tarvo::Tech

// Written by name ("ONE", "TWO") or by value.
template <>
struct Engine::FieldCodec<Tarvo::Tech::StylistController::Stylist> {
    static constexpr const char* TypeName() { return "stylist"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::StylistController::Stylist& out, FieldContext& ctx);
};
