/*
 * Runs one customer as a state machine: ChangeState does the one-off work of entering a state, and
 * Update polls that state every frame until the customer has arrived or a caller moves it on.
 * InitialiseCustoemr picks the hair and SetupCustomerChair stores the walk target, so both belong
 * before Start, which sends an idle customer to its chair. IDLE serves twice: as the state before
 * Start and as standing in the counter queue. Callers bring about HAIRCUT, DYEING and
 * MOVE_TO_COUNTER, and CustomerPayCounter leads to EXIT, where the object is destroyed.
 */
#include "salon/CustomerAI.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Animator.h"
#include "engine/services/Visual.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradesHandler.h"
#include "salon/GameManager.h"
#include "salon/SalonChair.h"
#include "salon/SalonCounter.h"
#include "salon/SalonManager.h"

namespace Tarvo::Tech {

namespace {
constexpr float kTurnDegreesPerSecond = 400;
// Added on sitting down and subtracted on getting up, so the two shifts cancel out.
constexpr float kSeatRise = 0.5f;
constexpr float kSeatMoveTime = 0.2f;
constexpr float kDyeTime = 6;
constexpr int kPiecesPerDrop = 4;
constexpr float kPieceLifetime = 4;
constexpr float kPieceShrinkTime = 0.2f;
// Re-planning the walk to the moving queue end only pays when it moved noticeably.
constexpr float kRetargetDistance = 0.05f;
constexpr float kExitRadius = 1.f;
constexpr float kNearestFloorSearch = 40.f;

// Reads one upgrade level through a member pointer; without a handler the level counts as 1, so
// hair can still be chosen.
int UpgradeLevel(int (IdleArcade::UpgradesHandler::*read)()) {
    IdleArcade::UpgradesHandler* handler = IdleArcade::UpgradesHandler::Instance();
    return handler ? (handler->*read)() : 1;
}

// Drops the height, so that distances and headings are measured on the floor plane.
Engine::Vector3 Flat(Engine::Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

SalonChair* CustomerAI::CurrentChair() const { return m_CurrentChair.Get(); }

// The chair reference is kept after the customer gets up, so a chair that still exists is also
// told when the customer is removed at the exit.
void CustomerAI::OnDestroy() {
    if (SalonChair* chair = m_CurrentChair.Get()) chair->CustomerGone(*this);
}

// A dye customer returns early: it gets no gender roll and no loose hair pieces, and its white
// hair is the only style shown.
void CustomerAI::InitialiseCustoemr(ServiceType typeOfRequest) {
    ServiceRequestType = typeOfRequest;
    Engine::Random& random = GetRuntime().GetRandom();
    if (typeOfRequest == ServiceType::DYE) {
        MessyHairAssigner = random.Range(0, static_cast<int>(m_WhiteHair.size()));
        ShowOnly(m_WhiteHair, MessyHairAssigner);
        ShowOnly(m_MessedUpHair, -1);
        ShowOnly(m_GroomedHair, -1);
        const int colours = static_cast<int>(m_ColorsForHair.size());
        // With 5 colours, level 7 gives index 1; level 0 gives 4, because adding the count before
        // the second remainder keeps the index from going negative.
        const int level = UpgradeLevel(&IdleArcade::UpgradesHandler::DyeCustomer_GetHairColorNumber);
        // Levels past the palette wrap round instead of reading beyond it.
        m_ColoredHairNumber = colours > 0 ? ((level - 1) % colours + colours) % colours : 0;
        return;
    }

    Gender = random.Range(0, 2) == 0 ? CustomerGender::MALE : CustomerGender::FEMALE;
    MessyHairAssigner = random.Range(0, static_cast<int>(m_MessedUpHair.size()));
    ShowOnly(m_MessedUpHair, MessyHairAssigner);
    ShowOnly(m_WhiteHair, -1);
    // Hair configs pair with messy styles by index.
    if (MessyHairAssigner >= 0 && static_cast<size_t>(MessyHairAssigner) < m_HairConfigs.size()) {
        const MessyHairConfig& config = m_HairConfigs[static_cast<size_t>(MessyHairAssigner)];
        // Copies, because DropHair later removes entries from the piece list while the config has
        // to stay whole.
        m_HairPiecesToScale = config.HairPiecesToScale;
        m_FracturedHairPieces = config.FracturedHairPieces;
        m_ScaleDelta = config.ScalingFactor;
    } else {
        Engine::Log::Warning("CustomerAI '{}': messy style {} has no hair config; no hair falls",
                             GetGameObject().Name(), MessyHairAssigner);
    }
    const GameManager* game = GameManager::Instance();
    const float playerTime = game ? game->Configurable_HaircutTimeByPLAYER : 0.f;
    // Each drop frees up to 4 pieces but waits for the time share of 3, so the hair is gone before
    // the cut ends: 12 pieces over 8 seconds drop every 2 seconds and are used up after 6. Zero
    // means that no hair falls.
    m_TimeToDropOffHair =
        m_FracturedHairPieces.empty() ? 0.f : playerTime / static_cast<float>(m_FracturedHairPieces.size()) * 3.f;

    ShowOnly(m_GroomedHair, -1);
    const int styles = static_cast<int>(m_GroomedHair.size());
    const int level = UpgradeLevel(Gender == CustomerGender::FEMALE
                                       ? &IdleArcade::UpgradesHandler::FemaleCustomer_GetHairNumber
                                       : &IdleArcade::UpgradesHandler::MaleCustomer_GetHairNumber);
    // Level 1 shows the last style, and higher levels step through the list from the front, three
    // levels at a time. With 5 styles, level 1 gives 4, levels 2 and 3 give 0, levels 4 to 6 give
    // 1, and level 16 wraps to 0.
    if (styles == 0) m_GroomedHairNumber = 0;
    else if (level <= 1) m_GroomedHairNumber = styles - 1;
    else m_GroomedHairNumber = ((level - 1) / 3) % styles;
}

void CustomerAI::SetupCustomerChair(SalonChair& chair) {
    m_CurrentChair = chair;
    if (!chair.Reserve(*this))
        Engine::Log::Error("CustomerAI '{}': chair '{}' is already taken", GetGameObject().Name(),
                           chair.GetGameObject().Name());
    // Only stored here; MOVE_TO_CHAIR walks to this point and WAITING places the customer exactly
    // on it.
    m_MoveTarget = chair.CustomerInteractionPoint;
}

void CustomerAI::Start() {
    GetRuntime().RequireSystem<Engine::TweenSystem>("CustomerAI");  // seats, hair and dye move by tweens
    m_SalonManager = Engine::RefTo(SalonManager::Instance());
    // The reference stays empty if the manager's counter is of another type; the states that use
    // it test for that.
    if (m_SalonManager) m_SalonCounter = Engine::RefTo(dynamic_cast<SalonCounter*>(m_SalonManager->SalonCounter()));
    if (auto* upgrades = TarvoSDK::TryGet<IdleArcade::UpgradeManager>()) m_UpgradeManager = Engine::RefTo(upgrades);
    if (m_CurrentState == AIState::IDLE) ChangeState(AIState::MOVE_TO_CHAIR);
}

// Asking for the current state does nothing, so entry work such as the seat rise or joining the
// queue is not repeated. The new state is stored before that work, so a chair or counter called
// from here already sees it.
void CustomerAI::ChangeState(AIState newState) {
    if (newState == m_CurrentState) return;
    m_CurrentState = newState;
    switch (newState) {
        case AIState::IDLE:
            SetAnimatorBool("Walk", false);
            if (m_SalonCounter) m_SalonCounter->AddCustomerToQueue(*this);
            break;
        case AIState::MOVE_TO_CHAIR:
            SetAnimatorBool("Walk", true);
            if (m_MoveTarget) WalkTo(m_MoveTarget->GetTransform().Position());
            break;
        case AIState::WAITING:
            SetAnimatorBool("Walk", false);
            SetAnimatorBool("Sitting", true);
            // The agent is parked before the root is set onto the seat point, so that it does not
            // steer a seated customer.
            ParkAgent();
            if (m_MoveTarget) GetTransform().SetPosition(m_MoveTarget->GetTransform().Position());
            if (SalonChair* chair = m_CurrentChair.Get()) chair->SetActiveCustomer(*this);
            ShiftModel(kSeatRise);
            break;
        case AIState::HAIRCUT:
            SetAnimatorBool("HaircutOngoing", true);
            // Starts the count afresh, so the first hair falls one full interval into the cut.
            m_TimeSinceLastHairLost = 0;
            // The groomed style is switched on beneath the messy one, which stays until the
            // customer leaves the chair and shrinks piece by piece meanwhile.
            if (m_GroomedHairNumber >= 0 && static_cast<size_t>(m_GroomedHairNumber) < m_GroomedHair.size())
                if (Engine::GameObject* style = m_GroomedHair[static_cast<size_t>(m_GroomedHairNumber)].Get())
                    style->SetActive(true);
            break;
        case AIState::DYEING:
            DyeHair();
            break;
        case AIState::MOVE_TO_COUNTER:
            SetAnimatorBool("Sitting", false);
            SetAnimatorBool("HaircutOngoing", false);
            ShiftModel(-kSeatRise);
            // A dyed customer keeps its style, since the white hair now carries the new colour.
            if (ServiceRequestType == ServiceType::HAIRCUT) ShowOnly(m_MessedUpHair, -1);
            SetAnimatorBool("Walk", true);
            // Cleared first: if the counter has no interaction point yet, LateUpdate starts the
            // walk once there is one.
            m_HasCounterDestination = false;
            if (m_SalonCounter && m_SalonCounter->CustomerInteractionPoint) {
                m_CounterDestination = m_SalonCounter->CustomerInteractionPoint->GetTransform().Position();
                m_HasCounterDestination = true;
                WalkTo(m_CounterDestination);
            }
            break;
        // Nothing happens on entry or per frame; the customer stands until a call such as
        // CustomerPayCounter moves it on.
        case AIState::FIRST_IN_LINE:
            break;
        case AIState::EXIT:
            SetAnimatorBool("Walk", true);
            if (m_SalonManager && m_SalonManager->ExitPoint())
                WalkTo(m_SalonManager->ExitPoint()->GetTransform().Position());
            break;
    }
}

void CustomerAI::Update() {
    switch (m_CurrentState) {
        case AIState::IDLE: UpdateIdle(); break;
        case AIState::MOVE_TO_CHAIR: UpdateMoveToChair(); break;
        case AIState::WAITING: UpdateWaiting(); break;
        case AIState::HAIRCUT: UpdateHaircut(); break;
        case AIState::MOVE_TO_COUNTER: UpdateMoveToCounter(); break;
        case AIState::EXIT: UpdateExit(); break;
        case AIState::DYEING:
        case AIState::FIRST_IN_LINE: break;
    }
}

void CustomerAI::LateUpdate() {
    if (m_CurrentState != AIState::MOVE_TO_COUNTER || !m_SalonCounter || !m_SalonCounter->CustomerInteractionPoint)
        return;
    const Engine::Vector3 point = m_SalonCounter->CustomerInteractionPoint->GetTransform().Position();
    // Measured from the last planned point, not from the last frame, so a slow drift adds up until
    // it triggers a new route. A move of 0.03 is ignored, one of 0.1 is followed.
    if (m_HasCounterDestination && (point - m_CounterDestination).SqrMagnitude() <= kRetargetDistance * kRetargetDistance)
        return;
    m_CounterDestination = point;
    m_HasCounterDestination = true;
    WalkTo(point);
}

// SetMoveDestination brings the agent back for a step in the queue without changing the state, so
// its arrival has to be noticed here.
void CustomerAI::UpdateIdle() {
    // A queue step has ended: out of the crowd until the queue moves again.
    if (m_AIAgent && m_AIAgent->Enabled() && Arrived()) ParkAgent();
    if (m_SalonCounter) TurnToward(m_SalonCounter->GetTransform().Forward());
}

void CustomerAI::UpdateMoveToChair() {
    if (Arrived()) ChangeState(AIState::WAITING);
}

void CustomerAI::UpdateWaiting() {
    if (SalonChair* chair = m_CurrentChair.Get()) TurnToward(chair->GetTransform().Forward());
}

void CustomerAI::UpdateHaircut() {
    if (m_TimeToDropOffHair <= 0) return;
    m_TimeSinceLastHairLost += GetRuntime().GetClock().DeltaTime();
    if (m_TimeSinceLastHairLost < m_TimeToDropOffHair) return;
    DropHair();
    // Set to zero instead of subtracting the interval, so a long frame causes one drop and not
    // several.
    m_TimeSinceLastHairLost = 0;
}

void CustomerAI::UpdateMoveToCounter() {
    // Entering IDLE is what adds the customer to the counter's queue.
    if (Arrived()) ChangeState(AIState::IDLE);
}

void CustomerAI::UpdateExit() {
    // Leavers heading for one point jostle round it: near the door counts as gone.
    bool out = Arrived();
    if (!out && m_SalonManager && m_SalonManager->ExitPoint()) {
        // Flattened, so a height difference between the exit point and the customer's root does
        // not keep it from leaving.
        const Engine::Vector3 d = Flat(m_SalonManager->ExitPoint()->GetTransform().Position() - GetTransform().Position());
        out = d.SqrMagnitude() <= kExitRadius * kExitRadius;
    }
    if (out) GetRuntime().Destroy(GetGameObject());
}

void CustomerAI::SetMoveDestination(Engine::Vector3 position) { WalkTo(position); }

// Without a handler the cost is 0, and the customer still leaves. Gender matters only for
// haircuts, as dye customers never roll one.
void CustomerAI::CustomerPayCounter() {
    IdleArcade::UpgradesHandler* handler = IdleArcade::UpgradesHandler::Instance();
    if (!handler) m_CostValue = 0;
    else if (ServiceRequestType == ServiceType::DYE) m_CostValue = handler->DyeCustomer_GetDyeCost();
    else if (Gender == CustomerGender::FEMALE) m_CostValue = handler->FemaleCustomer_GetHaircutCost();
    else m_CostValue = handler->MaleCustomer_GetHaircutCost();
    if (m_SalonCounter) m_SalonCounter->AddMoneyOnCounter(m_CostValue, GetTransform().Position());
    ChangeState(AIState::EXIT);
}

// Tries the exact place, then the nearest floor point within the search range, and finally moves
// the customer there outright. A customer without an agent takes the last way every time, and as
// Arrived is then true, its states run on without a walk.
void CustomerAI::WalkTo(Engine::Vector3 destination) {
    Engine::NavMeshAgent* agent = m_AIAgent.Get();
    if (agent) {
        if (!agent->Enabled()) agent->SetEnabled(true);
        if (agent->IsStopped()) agent->SetIsStopped(false);
        if (agent->SetDestination(destination)) return;
        // A place off the floor (the far end of a long queue): wait at the nearest floor point instead.
        if (auto* navigation = GetRuntime().GetSystem<Engine::NavigationSystem>())
            if (auto nearest = navigation->SamplePosition(destination, kNearestFloorSearch))
                if (agent->SetDestination(*nearest)) return;
    }
    Engine::Log::Warning("CustomerAI '{}': no walkable route to ({:.2f}, {:.2f}, {:.2f}); placed there",
                         GetGameObject().Name(), destination.x, destination.y, destination.z);
    GetTransform().SetPosition(destination);
    // Keeps the agent's own position in step with the transform just set.
    if (agent) agent->Warp(destination);
}

void CustomerAI::ParkAgent() {
    if (Engine::NavMeshAgent* agent = m_AIAgent.Get(); agent && agent->Enabled()) agent->SetEnabled(false);
}

// Having no agent counts as having arrived, otherwise such a customer would be stuck in its
// walking states.
bool CustomerAI::Arrived() const {
    const Engine::NavMeshAgent* agent = m_AIAgent.Get();
    return !agent || agent->HasArrived();
}

void CustomerAI::TurnToward(Engine::Vector3 forward) {
    forward = Flat(forward);
    // A direction that is almost vertical leaves no heading to turn to.
    if (forward.SqrMagnitude() < 1e-6f) return;
    Engine::Transform& t = GetTransform();
    const Engine::Quaternion current = t.Rotation();
    // The seated and the queued ask every frame: facing as last time, with the same rotation, is done.
    if (m_Facing && forward == m_FacedForward && current == m_FacedRotation) return;
    const Engine::Quaternion target = Engine::Quaternion::LookRotation(forward.Normalized());
    const float angle = Engine::Quaternion::Angle(current, target);
    m_Facing = angle < 0.01f;
    m_FacedForward = forward;
    // Remembering the rotation as well as the direction means that turning resumes if something
    // else rotates the customer.
    m_FacedRotation = current;
    if (m_Facing) return;
    const float step = kTurnDegreesPerSecond * GetRuntime().GetClock().DeltaTime();
    // A frame of 0.02 seconds allows 8 degrees: with 90 to go, the slerp covers 8/90 of the way,
    // and once 8 or less remain the target is set exactly, which avoids overshooting.
    t.SetRotation(angle <= step ? target : Engine::Quaternion::Slerp(current, target, step / angle));
}

void CustomerAI::SetAnimatorBool(const char* name, bool value) {
    if (Engine::Animator* animator = m_CustomerAnimator.Get()) animator->SetBool(name, value);
}

// The shift is relative, so an unfinished one has to be completed first. Getting up with the model
// only 0.3 into its rise would otherwise end at -0.2 instead of back at 0.
void CustomerAI::ShiftModel(float dy) {
    Engine::GameObject* model = m_CharacterModel.Get();
    if (!model) return;
    Engine::Tweens::KillTweensOf(*model, true);  // a rise still running ends in place first
    Engine::Transform& t = model->GetTransform();
    Engine::Vector3 end = t.LocalPosition();
    end.y += dy;
    Engine::Tweens::LocalMove(t, end, kSeatMoveTime);
}

// An index that matches no entry, such as -1, hides the whole list.
void CustomerAI::ShowOnly(std::vector<Engine::Ref<Engine::GameObject>>& styles, int index) {
    for (size_t i = 0; i < styles.size(); ++i)
        if (Engine::GameObject* style = styles[i].Get()) style->SetActive(static_cast<int>(i) == index);
}

void CustomerAI::DropHair() {
    for (auto& piece : m_HairPiecesToScale) {
        if (!piece) continue;
        Engine::Transform& t = piece->GetTransform();
        const Engine::Vector3 s = t.LocalScale();
        // Clamped at zero, since a negative scale would mirror the piece. From scale 1 with a
        // delta of 0.5, a piece is gone after two drops.
        t.SetLocalScale({std::max(0.f, s.x - m_ScaleDelta), std::max(0.f, s.y - m_ScaleDelta),
                         std::max(0.f, s.z - m_ScaleDelta)});
    }
    Engine::Random& random = GetRuntime().GetRandom();
    int dropped = 0;
    for (auto& ref : m_FracturedHairPieces) {
        if (dropped == kPiecesPerDrop) break;
        Engine::Rigidbody* body = ref.Get();
        // Kinematic doubles as the mark for hair still attached: pieces already falling stay in
        // the list until they are removed, and are passed over here.
        if (!body || !body->IsKinematic()) continue;
        ++dropped;
        body->SetKinematic(false);
        body->SetUseGravity(true);
        Engine::GameObject& piece = body->GetGameObject();
        Engine::Transform& t = piece.GetTransform();
        // Detached with its world pose kept, so the falling piece no longer follows the customer;
        // the random scale is applied after that.
        t.SetParent(nullptr, true);
        t.SetLocalScale(t.LocalScale() * random.Range(0.45f, 0.65f));
        // Each sideways axis gets either -2 or 0, so a piece flies in one of three directions or
        // straight up, always with an upward push of 3 to 4.
        const float x = random.Range(0, 2) == 0 ? -2.f : 0.f;
        const float z = random.Range(0, 2) == 0 ? -2.f : 0.f;
        body->AddImpulse({x, 2.f * random.Range(1.5f, 2.f), z});

        // The piece clears itself away even after its customer has left; it only touches the
        // customer through a handle.
        Engine::Ref<Engine::GameObject> pieceRef = piece;
        Engine::Ref<Engine::Rigidbody> bodyRef = Engine::RefTo(body);
        Engine::Ref<CustomerAI> self = *this;
        auto remove = [pieceRef, bodyRef, self] {
            // Erasing waits for this callback, because doing it in the loop above would invalidate
            // the iteration. Entries whose body is already gone are swept out as well.
            if (CustomerAI* customer = self.Get())
                std::erase_if(customer->m_FracturedHairPieces,
                              [&](const Engine::Ref<Engine::Rigidbody>& r) { return !r || r == bodyRef; });
            if (Engine::GameObject* p = pieceRef.Get()) p->GetRuntime().Destroy(*p);
        };
        // Tied to the piece and not to the customer; 4 seconds of lying plus 0.2 of shrinking make
        // 4.2 in all.
        Engine::Tweens::CreateSequence(&piece)
            .AppendInterval(kPieceLifetime)
            .Append(Engine::Tweens::Scale(t, 0.f, kPieceShrinkTime))
            .AppendCallback(remove);
    }
}

void CustomerAI::DyeHair() {
    if (MessyHairAssigner < 0 || static_cast<size_t>(MessyHairAssigner) >= m_WhiteHair.size()) return;
    Engine::GameObject* style = m_WhiteHair[static_cast<size_t>(MessyHairAssigner)].Get();
    if (!style || m_ColorsForHair.empty()) return;
    // The remainder keeps the index within the palette as it is now, even if its size has changed
    // since the number was picked.
    const Engine::Color colour = m_ColorsForHair[static_cast<size_t>(m_ColoredHairNumber) % m_ColorsForHair.size()];
    std::vector<Engine::Visual*> visuals;
    style->GetComponentsInChildren(visuals, true);
    for (Engine::Visual* visual : visuals) {
        // The fade runs for seconds, during which the visual may be destroyed, so the lambdas hold
        // a reference they can test and not the raw pointer.
        Engine::Ref<Engine::Visual> v = Engine::RefTo(visual);
        Engine::Tweens::Colour(
            visual->GetGameObject(), [v] { return v ? v->m_Color : Engine::Color{}; },
            [v](Engine::Color c) {
                if (v) v->m_Color = c;
            },
            colour, kDyeTime);
    }
}

}  // namespace Tarvo::Tech
