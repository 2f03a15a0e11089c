#pragma once
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/Particles.h"
#include "salon/CustomerAI.h"
#include "salon/ICustomerPoint.h"
#include "salon/PlayerController.h"
#include "salon/ServiceType.h"

namespace Engine {
class Animator;
class Image;
}  // namespace Engine

namespace Tarvo::Tech {

class ParticleCollection;
class StylistController;

// A service chair: reserved by a customer at spawn, served by the player (with a matching item)
// or by a stylist, then freed for the next customer. Its state is one phase, changed only here;
// a running service advances by deadlines in its fields, checked after each frame's updates.
class SalonChair : public ICustomerPoint {
public:
    // One customer's visit: reserved at spawn, seated on arrival, served, then free again.
    enum class Phase : int32_t { FREE = 0, RESERVED = 1, SEATED = 2, SERVING = 3 };
    // A service: the server steps in, works for the service time, then the customer waits a moment.
    enum class ServiceStep : int32_t { LEAD_IN = 0, WORK = 1, WIND_DOWN = 2 };

    struct ServiceConfig {
        ServiceType Service = ServiceType::HAIRCUT;
        Particles VFX = Particles::Haircut_Drop;
        PlayerController::PlayerState AssignedPlayerState = PlayerController::PlayerState::CUTTING;
        CustomerAI::AIState AssignedAIState = CustomerAI::AIState::HAIRCUT;
        Engine::Ref<Engine::GameObject> ServiceUIPanel;
    };

    // Raised when any chair becomes free / when a customer leaves a chair for the counter; each
    // run has its own pair.
    static Engine::Event<>& OnChairEmpty();
    static Engine::Event<CustomerAI&>& OnCustomerToQueue();

    Engine::Ref<Engine::GameObject> m_RadialBarHolder;
    Engine::Ref<Engine::Image> m_RadialFill;
    float m_WaitTimeAfterHaircut = 0.3f;
    Engine::Ref<Engine::GameObject> m_ChairModel;
    Engine::Ref<Engine::GameObject> m_MirrorModel;
    Engine::Ref<Engine::Animator> m_ChairAnimator;
    std::vector<ServiceConfig> m_ServiceConfig;
    Engine::Ref<ParticleCollection> m_StatisfylingParticleCollection;
    Engine::Ref<CustomerAI> m_CurrentCustomer;  // the seated customer
    float m_HaircutTime = 2.5f;
    Engine::Ref<Engine::GameObject> PlayerPosition;

    Phase CurrentPhase() const { return m_Phase; }
    bool IsChairEmpty() const { return m_Phase == Phase::FREE; }
    bool IsCustomerReady() const { return m_Phase == Phase::SEATED || m_Phase == Phase::SERVING; }
    bool IsBusy() const { return m_Phase == Phase::SERVING; }
    bool IsAssignedToAIStylist() const { return m_PromisedToStylist; }

    // A customer on its way takes the free chair; false (nothing changes) when it is not free.
    bool Reserve(CustomerAI& customer);
    // The customer holding the chair is gone: the chair is free again (mid-service, the server
    // is let go).
    void CustomerGone(CustomerAI& customer);
    // The customer has sat down: a reserved (or free) chair becomes seated; refused otherwise.
    void SetActiveCustomer(CustomerAI& customer);
    // Promises a seated, waiting customer to a stylist; false when not seated or already promised.
    bool Promise();
    // The stylist gives up the chair before it starts serving.
    void WithdrawPromise() { m_PromisedToStylist = false; }
    ServiceType CheckCustomerServiceRequestForAIStylist() const;
    // Refused (false, no effect) unless the chair is active with a seated customer not yet served.
    bool StartStylistHaircut(StylistController& stylist);
    bool StartHairCutting(ServiceType service);
    // The stylist serving now, or none.
    StylistController* ServingStylist() const { return m_Phase == Phase::SERVING ? m_Stylist.Get() : nullptr; }
    ServiceStep CurrentServiceStep() const { return m_ServiceStep; }

    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;

    void Awake() override;
    void OnEnable() override;
    // Mid-service, the customer leaves for the counter and the server is let go: nothing waits
    // for a chair that is gone.
    void OnDisable() override;
    // Steps a running service, after the frame's updates and routines, where the service always ran.
    void LateUpdate() override;

    // The config of `service`; none (logged) when the chair has no config for it.
    const ServiceConfig* ConfigFor(ServiceType service) const;
    Engine::GameObject* HaircuttingVFX() const { return m_HaircuttingVFX.Get(); }

protected:
    void OnAvailable() override;
    void OnUnlock() override;

private:
    enum class Server { PLAYER, STYLIST };

    void OnOwnStateChange(IdleArcade::IUnlockItem::State newState);
    bool CanStartService() const;
    // The player's service, when the seated customer's item is on the player's stack.
    void TryPlayerService();
    // Step one of a service: the chair is busy from here on.
    void BeginService(const ServiceConfig& config, Server server, StylistController* stylist);
    void StartStep(ServiceStep step, float seconds);
    void StartWork();
    void EndWork();
    void StopHaircutEffect();
    void SendServerIdle();
    // Ends a running service early: the effect, the bar and (still at work) the server go.
    void CutServiceShort();
    // Free for the next customer; `served` false when the service was cut short.
    void ReleaseChair(bool served);
    void ShowRadialBar();
    void HideRadialBar();
    void FillRadialBar(float duration);
    void HideSign(const ServiceConfig& config);
    void PopIn(Engine::GameObject* model);

    Phase m_Phase = Phase::FREE;
    Engine::Ref<CustomerAI> m_Visitor;  // the customer holding the chair, from its reservation on
    bool m_PromisedToStylist = false;
    // The player stands in the zone: a customer who sits down then is served at once, so a player
    // who walked in first (as the tutorial's arrow leads) is not left waiting beside the customer.
    bool m_PlayerInZone = false;
    // The running service: what, by whom, and when its current step ends (game time, and not
    // before the frame after it began).
    ServiceType m_Service = ServiceType::HAIRCUT;
    Server m_Server = Server::PLAYER;
    Engine::Ref<StylistController> m_Stylist;
    ServiceStep m_ServiceStep = ServiceStep::LEAD_IN;
    double m_StepDeadline = 0;
    int64_t m_StepFrame = 0;

    std::map<ServiceType, size_t> m_ServiceToConfigDict;
    Engine::Ref<Engine::GameObject> m_HaircuttingVFX;
    Engine::Vector3 m_RadialBarScale = Engine::Vector3::One();
    Engine::Subscription m_StateChange;
};

}  // namespace Tarvo::Tech

// {"Service": "DYE", "VFX": "Hair_Dyeing", "AssignedPlayerState": "DYEING", "AssignedAIState": "DYEING",
//  "ServiceUIPanel": {"ref": ..}}; the enumerations by name or by value.
template <>
struct Engine::FieldCodec<Tarvo::Tech::SalonChair::ServiceConfig> {
    static constexpr const char* TypeName() { return "chair service config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::SalonChair::ServiceConfig& out, FieldContext& ctx);
};
