#pragma once
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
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
// or by a stylist, then freed for the next customer.
class SalonChair : public ICustomerPoint {
public:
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
    Engine::Ref<CustomerAI> m_CurrentCustomer;
    float m_HaircutTime = 2.5f;

    bool IsChairEmpty = true;
    bool IsCustomerReady = false;
    bool IsBusy = false;
    bool IsAssignedToAIStylist = false;
    Engine::Ref<Engine::GameObject> PlayerPosition;

    void SetActiveCustomer(CustomerAI& customer);
    ServiceType CheckCustomerServiceRequestForAIStylist() const;
    // Refuses (returns without effect) a chair that is already busy.
    void StartStylistHaircut(StylistController& stylist);
    void StartHairCutting(ServiceType service);

    void BeginZoneInteraction() override;
    void EndZoneInteraction() override {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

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
    // Step one of a service, before its first wait: the chair is busy from here on.
    void BeginService(const ServiceConfig& config);
    Engine::Routine ServiceRoutine(ServiceType service, Server server, Engine::Ref<StylistController> stylist);
    void ReleaseChair(ServiceType service, Server server);
    void ShowRadialBar();
    void HideRadialBar();
    void FillRadialBar(float duration);
    void HideSign(const ServiceConfig& config);
    void PopIn(Engine::GameObject* model);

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
