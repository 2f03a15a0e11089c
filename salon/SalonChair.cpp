/*
 * Runs one salon chair from a customer's claim to the end of the service. The phase goes from FREE
 * through RESERVED and SEATED to SERVING and back to FREE, and a service can start only while
 * SEATED, by the player standing in the zone or by a stylist. Both ways meet in BeginService,
 * after which LateUpdate moves through lead-in, work and wind-down by clock deadlines. A service
 * that is cut short lets its server go before ReleaseChair, which clears the references and
 * announces the free chair. Two events shared by all chairs of a run report customers leaving and
 * chairs falling empty.
 */
#include "salon/SalonChair.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Animator.h"
#include "engine/services/EventJournal.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "salon/GameManager.h"
#include "salon/OnboardingManager.h"
#include "salon/ParticleCollection.h"
#include "salon/ParticleEffectManager.h"
#include "salon/ParticleManager.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"
#include "salon/SalonManager.h"
#include "salon/StylistController.h"

namespace Tarvo::Tech {

namespace {
constexpr float kServiceLeadIn = 0.5f;
constexpr float kSitDelay = 0.1f;
constexpr float kSignHideTime = 0.3f;
constexpr float kRadialBarTime = 0.15f;
constexpr float kPopUpTime = 0.2f;
constexpr float kPopBackTime = 0.1f;
// Added to each axis, not multiplied: a model of scale 1 peaks at 1.3, one of scale 2 at 2.3.
constexpr float kPopOvershoot = 0.3f;
// A stopped haircut effect is cleared away once its last particles have faded.
constexpr float kEffectLinger = 1.f;

}  // namespace

namespace {
// The chairs' class-level events of one run.
struct ChairEvents {
    Engine::Event<> chairEmpty;
    Engine::Event<CustomerAI&> customerToQueue;
};
}  // namespace

Engine::Event<>& SalonChair::OnChairEmpty() { return Engine::RequireCurrentPerRun<ChairEvents>("SalonChair").chairEmpty; }

Engine::Event<CustomerAI&>& SalonChair::OnCustomerToQueue() {
    return Engine::RequireCurrentPerRun<ChairEvents>("SalonChair").customerToQueue;
}

void SalonChair::Awake() {
    GetRuntime().RequireSystem<Engine::TweenSystem>("SalonChair");  // pops, the radial bar and signs are tweened
    // Maps a service to its index in m_ServiceConfig, so that list must not be reordered or
    // shortened after this.
    m_ServiceToConfigDict.clear();
    for (size_t i = 0; i < m_ServiceConfig.size(); ++i)
        if (!m_ServiceToConfigDict.emplace(m_ServiceConfig[i].Service, i).second)
            Engine::Log::Error("SalonChair '{}': m_ServiceConfig[{}] repeats the service {}; the first one is used",
                               GetGameObject().Name(), i, kServiceTypeNames.ToName(m_ServiceConfig[i].Service));
    if (m_RadialBarHolder) m_RadialBarHolder->SetActive(false);
    // HideRadialBar shrinks the holder to zero, so its designed size is remembered here for
    // ShowRadialBar to grow back to.
    if (m_RadialBarHolder) m_RadialBarScale = m_RadialBarHolder->GetTransform().LocalScale();
    for (const ServiceConfig& config : m_ServiceConfig)
        if (config.ServiceUIPanel) config.ServiceUIPanel->SetActive(false);
}

void SalonChair::OnEnable() {
    m_StateChange = OnStateChange.Subscribe(
        [this](IUnlockItem&, State, State newState) { OnOwnStateChange(newState); });
}

void SalonChair::OnDisable() {
    m_StateChange.Unsubscribe();
    // Cleared so that a chair enabled again does not treat the player as still standing there.
    m_PlayerInZone = false;
    if (m_Phase == Phase::SEATED) WithdrawPromise();
    // Only a running service has a server and a customer to send away; in the other phases the
    // chair is not released here.
    if (m_Phase != Phase::SERVING) return;
    Engine::Log::Debug("SalonChair '{}': gone mid-service; its customer leaves for the counter", GetGameObject().Name());
    // Has to precede ReleaseChair, which forgets the stylist that must be sent back to idle.
    CutServiceShort();
    // Also before the release, since that clears m_CurrentCustomer.
    if (CustomerAI* customer = m_CurrentCustomer.Get()) customer->ChangeState(CustomerAI::AIState::MOVE_TO_COUNTER);
    ReleaseChair(false);
}

void SalonChair::CutServiceShort() {
    // Once the work is over the server has been let go already, and may be busy elsewhere.
    if (m_ServiceStep == ServiceStep::WIND_DOWN) return;
    StopHaircutEffect();
    HideRadialBar();
    SendServerIdle();
}

void SalonChair::OnOwnStateChange(State newState) {
    if (newState != State::AVAILABLE) return;
    if (SalonManager* manager = SalonManager::Instance()) manager->OnChairUnlocked();
}

void SalonChair::OnAvailable() {
    IZoneItem::OnAvailable();
    if (SalonManager* manager = SalonManager::Instance()) manager->AddChairToList(*this);
}

void SalonChair::OnUnlock() {
    IZoneItem::OnUnlock();
    PopIn(m_ChairModel.Get());
    PopIn(m_MirrorModel.Get());
}

void SalonChair::PopIn(Engine::GameObject* model) {
    if (!model) return;
    // An earlier pop must be over before the scale is read, or a half-grown size would be taken
    // for the resting one.
    Engine::Tweens::KillTweensOf(*model, true);
    Engine::Transform& t = model->GetTransform();
    const Engine::Vector3 rest = t.LocalScale();
    t.SetLocalScale(Engine::Vector3::Zero());
    const Engine::Vector3 over = rest + Engine::Vector3{kPopOvershoot, kPopOvershoot, kPopOvershoot};
    // A model of scale 1 grows from 0 to 1.3 in 0.2 s and settles at 1 in another 0.1 s.
    Engine::Tweens::CreateSequence(model)
        .Append(Engine::Tweens::Scale(t, over, kPopUpTime).SetEase(Engine::Ease::InOutSine))
        .Append(Engine::Tweens::Scale(t, rest, kPopBackTime).SetEase(Engine::Ease::InOutSine));
}

// Null, with an error logged, when the chair does not offer the service. The pointer leads into
// m_ServiceConfig, so it is good only while that list is not resized.
const SalonChair::ServiceConfig* SalonChair::ConfigFor(ServiceType service) const {
    auto it = m_ServiceToConfigDict.find(service);
    if (it == m_ServiceToConfigDict.end()) {
        Engine::Log::Error("SalonChair '{}': no m_ServiceConfig entry for {}", GetGameObject().Name(),
                           kServiceTypeNames.ToName(service));
        return nullptr;
    }
    return &m_ServiceConfig[it->second];
}

bool SalonChair::Reserve(CustomerAI& customer) {
    // A single claim at a time: a second customer gets false until ReleaseChair frees the chair.
    if (m_Phase != Phase::FREE) return false;
    m_Phase = Phase::RESERVED;
    // m_CurrentCustomer stays unset until the customer sits, so a reserved chair cannot start a
    // service.
    m_Visitor = customer;
    return true;
}

void SalonChair::CustomerGone(CustomerAI& customer) {
    // Only the customer holding the claim can free the chair; a late call from an earlier visitor
    // changes nothing.
    if (m_Phase == Phase::FREE || m_Visitor.Get() != &customer) return;
    if (m_Phase == Phase::SERVING) CutServiceShort();
    ReleaseChair(false);
}

void SalonChair::SetActiveCustomer(CustomerAI& customer) {
    // A chair that is FREE is accepted as well as a RESERVED one, so sitting down does not need a
    // reservation.
    if (m_Phase == Phase::SEATED || m_Phase == Phase::SERVING) {
        Engine::Log::Error("SalonChair '{}': a customer sits down on a chair already taken", GetGameObject().Name());
        return;
    }
    m_CurrentCustomer = customer;
    // Set here too, so CustomerGone also recognises a customer who sat down without reserving.
    m_Visitor = customer;
    m_Phase = Phase::SEATED;
    Engine::EventJournal::Note("customer_seated", [&] { return nlohmann::json{{"chair", ItemId}}; });
    Engine::Ref<Engine::Animator> animator = m_ChairAnimator;
    Engine::Tweens::DelayedCall(
        kSitDelay,
        [animator] {
            if (animator) animator->SetTrigger("Sit");
        },
        &GetGameObject());
    const ServiceConfig* config = ConfigFor(customer.ServiceRequestType);
    if (config && config->ServiceUIPanel) config->ServiceUIPanel->SetActive(true);
    // A player who entered the zone before the customer sat got no service then, so it is tried
    // again now.
    if (m_PlayerInZone) TryPlayerService();
}

bool SalonChair::Promise() {
    // Lets one stylist at a time count on this chair. The player is not held back, because
    // CanStartService does not look at the promise.
    if (m_Phase != Phase::SEATED || m_PromisedToStylist) return false;
    m_PromisedToStylist = true;
    return true;
}

ServiceType SalonChair::CheckCustomerServiceRequestForAIStylist() const {
    const CustomerAI* customer = m_CurrentCustomer.Get();
    // An empty chair also answers HAIRCUT, so the answer means something only while a customer is
    // seated.
    return customer ? customer->ServiceRequestType : ServiceType::HAIRCUT;
}

bool SalonChair::CanStartService() const {
    // Requiring SEATED also keeps a second server out, since the phase is SERVING from
    // BeginService on.
    return m_Phase == Phase::SEATED && m_CurrentCustomer && IsActiveAndEnabled();
}

void SalonChair::BeginZoneInteraction() {
    m_PlayerInZone = true;
    TryPlayerService();
}

void SalonChair::EndZoneInteraction() { m_PlayerInZone = false; }

void SalonChair::TryPlayerService() {
    if (!CanStartService()) return;
    PlayerController* player = PlayerController::Instance();
    // A player already working at another chair is left alone.
    if (player && player->CurrentState() != PlayerController::PlayerState::IDLE) return;
    PlayerStackManager* stack = player ? player->PlayerStackManager() : nullptr;
    // Kept after the other checks because this call uses up an item; asking earlier could spend it
    // on a service that cannot start.
    if (!stack || !stack->CheckAndStartInteraction(m_CurrentCustomer->ServiceRequestType)) return;
    StartHairCutting(m_CurrentCustomer->ServiceRequestType);
}

bool SalonChair::StartHairCutting(ServiceType service) {
    if (!CanStartService()) return false;
    const ServiceConfig* config = ConfigFor(service);
    PlayerController* player = PlayerController::Instance();
    if (!config || !player) return false;
    // Stores the direction that the player turns toward once the next call has taken it out of
    // idle.
    player->SetHaircutChairDirection(*this);
    player->ChangeState(config->AssignedPlayerState);
    m_Service = service;
    BeginService(*config, Server::PLAYER, nullptr);
    return true;
}

// Unlike the player's way in, this takes no item from a stack and leaves the stylist's working
// state to the stylist.
bool SalonChair::StartStylistHaircut(StylistController& stylist) {
    if (!CanStartService()) return false;
    const ServiceType service = m_CurrentCustomer->ServiceRequestType;
    const ServiceConfig* config = ConfigFor(service);
    if (!config) return false;
    stylist.SetHaircutChairDirection(*this);
    m_Service = service;
    BeginService(*config, Server::STYLIST, &stylist);
    return true;
}

void SalonChair::BeginService(const ServiceConfig& config, Server server, StylistController* stylist) {
    // Set before the customer changes state, so anything that call triggers already finds the
    // chair busy.
    m_Phase = Phase::SERVING;
    m_Server = server;
    // Null when the player serves; SendServerIdle and StartWork tell the two apart by m_Server.
    m_Stylist = Engine::RefTo(stylist);
    if (CustomerAI* customer = m_CurrentCustomer.Get()) customer->ChangeState(config.AssignedAIState);
    ShowRadialBar();
    StartStep(ServiceStep::LEAD_IN, kServiceLeadIn);
}

void SalonChair::StartStep(ServiceStep step, float seconds) {
    const Engine::Clock& clock = GetRuntime().GetClock();
    m_ServiceStep = step;
    m_StepDeadline = clock.Time() + seconds;
    // The frame is noted besides the time so that a step of zero seconds still lasts until a later
    // frame.
    m_StepFrame = clock.FrameCount();
}

void SalonChair::LateUpdate() {
    if (m_Phase != Phase::SERVING) return;
    const Engine::Clock& clock = GetRuntime().GetClock();
    // A 0.5 s step begun at time 10 in frame 600 ends in the first LateUpdate from frame 601 on
    // where the clock shows at least 10.5.
    if (clock.FrameCount() <= m_StepFrame || clock.Time() < m_StepDeadline) return;
    switch (m_ServiceStep) {
        case ServiceStep::LEAD_IN: StartWork(); break;
        case ServiceStep::WORK: EndWork(); break;
        case ServiceStep::WIND_DOWN:
            // The customer is sent off before the release because ReleaseChair clears the
            // reference.
            if (CustomerAI* customer = m_CurrentCustomer.Get())
                customer->ChangeState(CustomerAI::AIState::MOVE_TO_COUNTER);
            ReleaseChair(true);
            break;
    }
}

void SalonChair::StartWork() {
    if (const ServiceConfig* config = ConfigFor(m_Service)) {
        HideSign(*config);
        // Only haircuts get the spawned effect; other services run the same steps without it.
        if (m_Service == ServiceType::HAIRCUT)
            if (ParticleManager* particles = ParticleManager::Instance()) {
                m_HaircuttingVFX = particles->SpawnParticle(config->VFX, CustomerInteractionPoint.Get(),
                                                            Engine::Vector3::Zero());
                if (m_HaircuttingVFX) ParticleEffectManager::Play(*m_HaircuttingVFX);
            }
    }
    // Stays zero when the source of the time is missing; the bar then shows full at once and the
    // work step ends on a later frame.
    float serviceTime = 0;
    if (m_Server == Server::PLAYER) {
        const GameManager* game = GameManager::Instance();
        serviceTime = game ? game->Configurable_HaircutTimeByPLAYER : 0.f;
    } else if (StylistController* s = m_Stylist.Get()) {
        serviceTime = s->GetHaircutTime();
    }
    // The bar and the step share one duration, so the bar is full about when the work ends.
    FillRadialBar(serviceTime);
    StartStep(ServiceStep::WORK, serviceTime);
}

void SalonChair::EndWork() {
    StopHaircutEffect();
    if (ParticleCollection* collection = m_StatisfylingParticleCollection.Get()) collection->PlayRandomParticle();
    HideRadialBar();
    // The server is let go before the wind-down, so it can take another job while this customer is
    // still in the chair.
    SendServerIdle();
    StartStep(ServiceStep::WIND_DOWN, m_WaitTimeAfterHaircut);
}

void SalonChair::StopHaircutEffect() {
    Engine::GameObject* effect = m_HaircuttingVFX.Get();
    if (!effect) return;
    ParticleEffectManager::Stop(*effect);
    Engine::Ref<Engine::GameObject> ref = Engine::RefTo(effect);
    // The effect is detached from the chair now and destroyed a second later, so a new service can
    // spawn its own in the meantime.
    Engine::Tweens::DelayedCall(
        kEffectLinger,
        [ref] {
            if (ref) ref->GetRuntime().Destroy(*ref);
        },
        effect);
    // Makes a second call harmless, as there is nothing left to stop.
    m_HaircuttingVFX = nullptr;
}

void SalonChair::SendServerIdle() {
    if (m_Server == Server::PLAYER) {
        if (PlayerController* player = PlayerController::Instance())
            player->ChangeState(PlayerController::PlayerState::IDLE);
    } else if (StylistController* s = m_Stylist.Get()) {
        s->ChangeState(StylistController::StylistState::IDLE);
    }
}

void SalonChair::ReleaseChair(bool served) {
    // Invoked while the reference is still set. A customer that no longer exists is not announced,
    // but the chair is freed all the same.
    if (CustomerAI* customer = m_CurrentCustomer.Get()) OnCustomerToQueue().Invoke(*customer);
    if (served)
        Engine::EventJournal::Note("customer_served", [&] {
            return nlohmann::json{{"chair", ItemId},
                                  {"service", kServiceTypeNames.ToName(m_Service)},
                                  {"by", m_Server == Server::PLAYER ? "player" : "stylist"}};
        });
    // Only services the player saw through to the end count for onboarding; those cut short arrive
    // with served false.
    if (served && m_Server == Server::PLAYER)
        if (OnboardingManager* onboarding = OnboardingManager::Instance())
            onboarding->OnboardingCheck(OnboardingManager::CustomOnboardingTypes::CUSTOMER_SERVED);
    m_CurrentCustomer = nullptr;
    m_Visitor = nullptr;
    m_Stylist = nullptr;
    m_Phase = Phase::FREE;
    m_PromisedToStylist = false;
    // Comes last so that a listener may call Reserve at once; before the phase is FREE it would be
    // refused.
    OnChairEmpty().Invoke();
}

void SalonChair::ShowRadialBar() {
    Engine::GameObject* holder = m_RadialBarHolder.Get();
    if (!holder) return;
    // A hide still running would switch the holder off shortly after it is shown.
    Engine::Tweens::KillTweensOf(*holder);
    holder->SetActive(true);
    if (Engine::Image* fill = m_RadialFill.Get()) {
        // Ends the filling left from a service cut short, which would otherwise keep raising the
        // amount reset below.
        Engine::Tweens::KillTweensOf(fill->GetGameObject());
        fill->SetFillAmount(0);
    }
    Engine::Transform& t = holder->GetTransform();
    t.SetLocalScale(Engine::Vector3::Zero());
    Engine::Tweens::Scale(t, m_RadialBarScale, kRadialBarTime).SetEase(Engine::Ease::OutBack);
}

void SalonChair::HideRadialBar() {
    Engine::GameObject* holder = m_RadialBarHolder.Get();
    if (!holder) return;
    Engine::Tweens::KillTweensOf(*holder);
    Engine::Ref<Engine::GameObject> ref = Engine::RefTo(holder);
    Engine::Tweens::Scale(holder->GetTransform(), 0.f, kRadialBarTime)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([ref] {
            // Switched off only after the shrink; ShowRadialBar kills that tween when a new
            // service starts first.
            if (ref) ref->SetActive(false);
        });
}

void SalonChair::FillRadialBar(float duration) {
    Engine::Image* fill = m_RadialFill.Get();
    if (!fill) return;
    // Without a duration there is nothing to animate, so the bar is shown full straight away.
    if (duration <= 0) {
        fill->SetFillAmount(1);
        return;
    }
    Engine::Ref<Engine::Image> ref = Engine::RefTo(fill);
    Engine::Tweens::Fill(
        fill->GetGameObject(), [ref] { return ref ? ref->FillAmount() : 0.f; },
        [ref](float v) {
            if (ref) ref->SetFillAmount(v);
        },
        1.f, duration);
}

void SalonChair::HideSign(const ServiceConfig& config) {
    Engine::GameObject* sign = config.ServiceUIPanel.Get();
    // A sign already hidden is skipped, so its scale is not read and shrunk again.
    if (!sign || !sign->ActiveSelf()) return;
    Engine::Tweens::KillTweensOf(*sign, true);
    Engine::Transform& t = sign->GetTransform();
    // Read once earlier tweens on the sign are gone, so that it is the full size.
    const Engine::Vector3 rest = t.LocalScale();
    Engine::Ref<Engine::GameObject> ref = Engine::RefTo(sign);
    Engine::Tweens::Scale(t, 0.f, kSignHideTime).OnComplete([ref, rest] {
        if (!ref) return;
        ref->SetActive(false);
        // Restored while the sign is hidden, because SetActiveCustomer only switches it on and
        // would otherwise show it at scale zero.
        ref->GetTransform().SetLocalScale(rest);
    });
}

}  // namespace Tarvo::Tech
