/*
 * Drives a stylist as a state machine. AssignChairToStylist asks the chair which service its
 * customer wants and sends the stylist to the stack counter, or straight to the chair if the right
 * tool is already in hand. Update watches the walk: its end at the counter creates the tool and
 * starts the walk to the chair, and its end at the chair enters CUTTING or DYEING, which starts
 * the chair's service. The stylist falls back to IDLE when the chair is lost. EnterState holds the
 * effects of each state, and IsStylistFree tells a dispatcher who can take a chair.
 */
#include "salon/StylistController.h"

#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "idle_arcade/UpgradesHandler.h"
#include "salon/SalonChair.h"
#include "salon/SalonManager.h"
#include "salon/StackItem.h"

namespace Tarvo::Tech {

namespace {
// UpgradesHandler's numbers at level 1, for a scene without one.
constexpr float kLevelOneHaircutTime = 3.9f;
constexpr float kLevelOneSpeed = 6.0f;
}  // namespace

void StylistController::Awake() {
    GetRuntime().RequireSystem<Engine::TweenSystem>("StylistController");  // it slides into a chair's place
    if (!m_AIAgent) m_AIAgent = Engine::RefTo(GetGameObject().GetComponent<Engine::NavMeshAgent>());
    if (!m_StylistAnimator) m_StylistAnimator = Engine::RefTo(GetGameObject().GetComponent<Engine::Animator>());
}

void StylistController::Start() {
    m_SalonManager = Engine::RefTo(SalonManager::Instance());
    ApplyWalkingSpeed();
    // A chair handed over in the hiring frame already left IDLE; only a waiting stylist is reset.
    if (m_CurrentStylistState == StylistState::IDLE && !m_Chair) EnterState(StylistState::IDLE);
}

SalonChair* StylistController::Chair() const { return m_Chair.Get(); }

float StylistController::GetHaircutTime() {
    IdleArcade::UpgradesHandler* upgrades = IdleArcade::UpgradesHandler::Instance();
    if (!upgrades) return kLevelOneHaircutTime;
    return m_StylistType == Stylist::ONE ? upgrades->StylistONE_GetHaircutTime() : upgrades->StylistTWO_GetHaircutTime();
}

// Reads the upgrade on each call, but the agent gets the result only through ApplyWalkingSpeed, at
// Start and on entering CUTTING or DYEING. A speed bought in the middle of a walk therefore
// applies from the next walk.
float StylistController::WalkingSpeed() {
    IdleArcade::UpgradesHandler* upgrades = IdleArcade::UpgradesHandler::Instance();
    if (!upgrades) return kLevelOneSpeed;
    return m_StylistType == Stylist::ONE ? upgrades->StylistONE_MoveSpeed() : upgrades->StylistTWO_MoveSpeed();
}

void StylistController::ApplyWalkingSpeed() {
    if (m_AIAgent) m_AIAgent->SetSpeed(WalkingSpeed());
}

void StylistController::SetAgentActive(bool active) {
    Engine::NavMeshAgent* agent = m_AIAgent.Get();
    if (!agent) return;
    // A stylist that is not walking leaves the crowd, so the navigation does no work for it.
    agent->SetEnabled(active);
    // UpdateWalking sets the stop flag when it gives up a walk; without clearing it here the next
    // walk would start halted.
    if (active) agent->SetIsStopped(false);
}

void StylistController::AssignChairToStylist(SalonChair& chair) {
    m_Chair = chair;
    // IDLE leaves the agent disabled, so it is enabled before a destination is set below.
    SetAgentActive(true);
    m_ServicePerforming = chair.CheckCustomerServiceRequestForAIStylist();
    // IDLE does not drop the tool, so a stylist who gave up a walk to the chair may still hold
    // one. If it fits the new service, the trip to the counter is skipped.
    if (CarriesToolFor(m_ServicePerforming)) {
        ChangeState(StylistState::MOVE_TO_CHAIR);
        return;
    }
    if (!m_SalonManager) m_SalonManager = Engine::RefTo(SalonManager::Instance());
    Engine::GameObject* counter = m_SalonManager ? m_SalonManager->GetStackCounterLocation(m_ServicePerforming) : nullptr;
    if (!counter) {
        Engine::Log::Error("StylistController '{}': the salon has no stack counter for {}; the chair is left to the player",
                           GetGameObject().Name(), kServiceTypeNames.ToName(m_ServicePerforming));
        chair.WithdrawPromise();
        m_Chair.Reset();
        // EnterState rather than ChangeState: a waiting stylist is still in IDLE here, and
        // ChangeState would ignore the request and leave the agent enabled.
        EnterState(StylistState::IDLE);
        return;
    }
    // A counter at z = 10 gives a spot at z = 6, whichever way the counter is turned, as the
    // offset uses the world's forward axis.
    const Engine::Vector3 spot = counter->GetTransform().Position() - Engine::Vector3::Forward() * kStackApproachDistance;
    if (m_AIAgent) m_AIAgent->SetDestination(spot);
    ChangeState(StylistState::MOVE_TO_STACK);
}

// Asking for the current state does nothing, so its effects do not run twice. Code that must
// repeat them calls EnterState.
void StylistController::ChangeState(StylistState newState) {
    if (newState == m_CurrentStylistState) return;
    EnterState(newState);
}

void StylistController::EnterState(StylistState state) {
    // Set before the effects run, so that code they call, such as the chair's service start,
    // already sees the new state.
    m_CurrentStylistState = state;
    switch (state) {
        case StylistState::MOVE_TO_STACK:
            // Stillness counted during an earlier walk must not shorten this one.
            m_StillSeconds = 0;
            IsStylistFree = false;
            SetAgentActive(true);
            SetForward(kWalkingForward);
            break;
        case StylistState::MOVE_TO_CHAIR:
            m_StillSeconds = 0;
            IsStylistFree = false;
            SetAgentActive(true);
            // Without a chair or an agent no destination is set; UpdateWalking then ends the walk
            // on a later frame.
            if (SalonChair* chair = m_Chair.Get(); chair && m_AIAgent) {
                const Engine::GameObject* place = chair->PlayerPosition.Get();
                m_AIAgent->SetDestination(place ? place->GetTransform().Position() : chair->GetTransform().Position());
            }
            SetForward(kWalkingForward);
            break;
        case StylistState::CUTTING:
            ApplyWalkingSpeed();
            IsStylistFree = false;
            SetForward(0);
            SetBool("Cutting", true);
            // Comes before DropTool, so the carried tool still exists while the chair's
            // StartStylistHaircut runs.
            StartChairService();
            ShowScissors(true);
            DropTool();
            break;
        case StylistState::DYEING:
            ApplyWalkingSpeed();
            IsStylistFree = false;
            SetForward(0);
            SetBool("Dye", true);
            ShowSprayCans(true);
            StartChairService();
            DropTool();
            break;
        case StylistState::IDLE:
            // Forgets the chair but keeps any carried tool for the next assignment.
            m_Chair.Reset();
            IsStylistFree = true;
            SetBool("Cutting", false);
            SetBool("Dye", false);
            SetForward(0);
            if (m_StylistAnimator) m_StylistAnimator->SetTrigger("Reset");
            ShowScissors(false);
            ShowSprayCans(false);
            SetAgentActive(false);
            break;
    }
}

void StylistController::StartChairService() {
    // The chair slides the stylist into place; the agent stays out of the way meanwhile.
    SetAgentActive(false);
    if (SalonChair* chair = m_Chair.Get()) chair->StartStylistHaircut(*this);
}

void StylistController::Update() {
    switch (m_CurrentStylistState) {
        case StylistState::MOVE_TO_STACK:
        case StylistState::MOVE_TO_CHAIR: UpdateWalking(); break;
        case StylistState::CUTTING:
        case StylistState::DYEING:
            // The chair went away or would not start: nothing is left to wait for.
            if (!m_Chair || m_Chair->ServingStylist() != this) ChangeState(StylistState::IDLE);
            break;
        case StylistState::IDLE: break;
    }
}

// A chair that no longer exists counts as taken, so the walk is given up in both cases.
bool StylistController::ChairTakenByOthers() const {
    const SalonChair* chair = m_Chair.Get();
    return !chair || chair->IsBusy();
}

void StylistController::UpdateWalking() {
    // Tested before the end of the walk, so a stylist who arrives in the frame in which the chair
    // becomes busy still gives way.
    if (ChairTakenByOthers()) {
        if (m_AIAgent) m_AIAgent->SetIsStopped(true);
        ChangeState(StylistState::IDLE);
        return;
    }
    if (!WalkEnded()) return;
    if (m_CurrentStylistState == StylistState::MOVE_TO_STACK) {
        ChangeState(StylistState::MOVE_TO_CHAIR);
        // May leave the stylist empty-handed if the template is unset or cannot be instantiated;
        // the walk to the chair goes on regardless.
        PickUpTool();
        return;
    }
    // Only DYE leads to DYEING; every other service is performed as CUTTING.
    ChangeState(m_ServicePerforming == ServiceType::DYE ? StylistState::DYEING : StylistState::CUTTING);
}

// Ends a walk on arrival, or after kStuckSeconds without movement. Without an agent it ends at
// once, so the states still advance. At 0.02 s per frame, about 50 still frames in a row end the
// walk, and one moving frame restarts the count.
bool StylistController::WalkEnded() {
    const Engine::NavMeshAgent* agent = m_AIAgent.Get();
    if (!agent || agent->HasArrived()) return true;
    // The limit is on the squared speed, so still means slower than 0.01 units per second. An
    // agent waiting for its path also stands still, hence the exclusion.
    const bool still = !agent->PathPending() && agent->Velocity().SqrMagnitude() < 1e-4f;
    m_StillSeconds = still ? m_StillSeconds + GetRuntime().GetClock().DeltaTime() : 0.f;
    return m_StillSeconds >= kStuckSeconds;
}

// Slides and turns the stylist into the working place over kSlideSeconds, facing the way the chair
// faces. The agent should be disabled by then, as StartChairService does, or both would move the
// same transform.
void StylistController::SetHaircutChairDirection(SalonChair& chair) {
    Engine::Vector3 look = chair.GetTransform().Forward();
    look.y = 0;
    // Only the horizontal direction counts, which keeps the stylist upright: a forward of (0.6,
    // 0.8, 0) becomes (1, 0, 0). A chair facing almost straight up or down leaves nothing to
    // normalize, so the world's forward is used.
    look = look.SqrMagnitude() > 1e-6f ? look.Normalized() : Engine::Vector3::Forward();
    m_HaircutLookDirecton = look;
    const Engine::GameObject* place = chair.PlayerPosition.Get();
    const Engine::Vector3 spot = place ? place->GetTransform().Position() : chair.GetTransform().Position();
    Engine::Transform& t = GetTransform();
    // Keeps the stylist's own height, so a place marker above the floor does not lift the stylist.
    const Engine::Vector3 target{spot.x, t.Position().y, spot.z};
    const Engine::Quaternion facing = Engine::Quaternion::LookRotation(look);
    Engine::Tweens::Move(t, target, kSlideSeconds);
    Engine::Tweens::Rotate(t, facing, kSlideSeconds);
}

// The item's own ServiceType decides when the tool has a StackItem; otherwise the service it was
// picked up for does.
bool StylistController::CarriesToolFor(ServiceType service) const {
    if (!m_StackItemObject) return false;
    if (const StackItem* item = m_StackItem.Get()) return item->ServiceType == service;
    return m_StackItemService == service;
}

void StylistController::PickUpTool() {
    // Removes the old tool first, so no more than one is carried and a failure below leaves none.
    DropTool();
    const bool dye = m_ServicePerforming == ServiceType::DYE;
    const Engine::Template& tool = dye ? m_PaintCanStackItem : m_ScissorsStackItem;
    if (!tool) {
        Engine::Log::Warning("StylistController '{}': {} is not set; the stylist works without a tool",
                             GetGameObject().Name(), dye ? "m_PaintCanStackItem" : "m_ScissorsStackItem");
        return;
    }
    Engine::GameObject* parent = m_StackParent ? m_StackParent.Get() : &GetGameObject();
    const Engine::Transform& at = parent->GetTransform();
    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), tool, parent, at.Position(), at.Rotation());
    if (!made.object) return;
    m_StackItemObject = made.object;
    m_StackItem = Engine::RefTo(made->GetComponent<StackItem>());
    m_StackItemService = m_ServicePerforming;
}

// Can be called with nothing in hand: it then only clears references that are already empty.
void StylistController::DropTool() {
    if (Engine::GameObject* tool = m_StackItemObject.Get()) GetRuntime().Destroy(*tool);
    m_StackItemObject.Reset();
    m_StackItem.Reset();
}

void StylistController::ShowScissors(bool show) {
    for (const auto& scissors : m_SissorsAnimator) {
        if (!scissors) continue;
        scissors->GetGameObject().SetActive(show);
        scissors->SetBool("Cut", show);
    }
}

void StylistController::ShowSprayCans(bool show) {
    for (const auto& can : m_SprayCans)
        if (can) can->SetActive(show);
}

// Does nothing without an animator, as does SetForward, so the state machine also runs for a
// stylist that has none.
void StylistController::SetBool(const char* name, bool value) {
    if (m_StylistAnimator) m_StylistAnimator->SetBool(name, value);
}

void StylistController::SetForward(float value) {
    if (m_StylistAnimator) m_StylistAnimator->SetFloat("Forward", value);
}

}  // namespace Tarvo::Tech

// Accepts the exact name or the integer value: "TWO" and 1 both give TWO, while "two" and 1.0 are
// errors. On failure out keeps its value and ctx.error says why.
bool Engine::FieldCodec<Tarvo::Tech::StylistController::Stylist>::Read(const nlohmann::json& j,
                                                                       Tarvo::Tech::StylistController::Stylist& out,
                                                                       FieldContext& ctx) {
    using Stylist = Tarvo::Tech::StylistController::Stylist;
    for (auto [name, value] : {std::pair{"ONE", Stylist::ONE}, std::pair{"TWO", Stylist::TWO}}) {
        const bool byName = j.is_string() && j.get<std::string>() == name;
        // Compared in 64 bits, as narrowing first would turn 4294967296 into 0 and read it as ONE.
        const bool byValue = j.is_number_integer() && j.get<int64_t>() == static_cast<int64_t>(value);
        if (byName || byValue) {
            out = value;
            return true;
        }
    }
    ctx.error = "names no stylist (ONE, TWO): " + j.dump();
    return false;
}
