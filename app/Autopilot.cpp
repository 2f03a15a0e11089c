/*
 * Drives the player character through the on-screen stick and taps. Each frame OnBeginFrame turns
 * the current mode into one stick direction (a held one, a walk to a given target, or automatic
 * play) unless a full-screen advert covers the game. In play, RunPlay follows the walk every
 * frame, while Replan, run at intervals, ends the current task by timeout or TaskDone and takes
 * the next from ChooseTask; StartTask then hands its target to the steering. Subjects that led
 * nowhere go on a timed list that ChooseTask consults. TapStartScreen and MatchPlayerControls are
 * free functions because ArrowFollower uses them too.
 */
#include "app/Autopilot.h"

#include "app/AdvertControls.h"
#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "foundation/TarvoSDK.h"
#include "platform/AdvertViewer.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/IUnlockItem.h"
#include "idle_arcade/MapTileUnlockTrigger.h"
#include "idle_arcade/TabButtonUI.h"
#include "idle_arcade/TabPanelItemUI.h"
#include "idle_arcade/TabPanelUI.h"
#include "idle_arcade/UpgradeItemUI.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradeZone.h"
#include "idle_arcade/ZoneCollider.h"
#include "salon/JoystickBasedMovementHandler.h"
#include "salon/PlayerController.h"
#include "salon/PlayerStackManager.h"
#include "salon/SalonChair.h"
#include "salon/SalonCounter.h"
#include "salon/SalonManager.h"
#include "salon/StackCounterZone.h"
#include "salon/StackItem.h"
#include "screens/CanvasButton.h"

namespace Salon {

using namespace Tarvo::Tech;
using IdleArcade::IUnlockItem;
using IdleArcade::IZoneItem;
using IdleArcade::MapTileUnlockTrigger;
using IdleArcade::UpgradeManager;
using IdleArcade::UpgradeZone;

namespace {

constexpr float kStandTimeout = 20;  // the longest the autopilot waits at one spot for one job

float FlatDistance(Engine::Vector3 a, Engine::Vector3 b) {
    return Engine::Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

// Accepts null and answers false, so callers can pass a reference's result without a check of
// their own.
bool Usable(const IUnlockItem* item) {
    return item && item->GetGameObject().ActiveInHierarchy() && item->CurrentState() == IUnlockItem::State::AVAILABLE;
}

int CountItems(PlayerStackManager& stack, ServiceType type) {
    int n = 0;
    for (const auto& item : stack.ActiveStackList())
        if (item && item->ServiceType == type) ++n;
    return n;
}

// Without a currency manager the balance reads as 0, which leaves only triggers with nothing left
// to pay within reach.
int Coins() {
    CurrencyManager* currency = TarvoSDK::TryGet<CurrencyManager>();
    return currency ? currency->GetCurrencyCount(Currency::COINS) : 0;
}

// Null until the manager is initialised; callers treat that as nothing on sale.
UpgradeManager* Upgrades() {
    UpgradeManager* manager = TarvoSDK::TryGet<UpgradeManager>();
    return manager && manager->IsInitialised() ? manager : nullptr;
}

// The cheapest level the coin buttons would sell now (their offer needs more coins than the price).
std::optional<int> CheapestAffordableUpgrade(int coins) {
    UpgradeManager* manager = Upgrades();
    if (!manager) return std::nullopt;
    std::optional<int> best;
    for (auto upgradable : IdleArcade::kAllUpgradables) {
        // The price is cut to whole coins before the strict comparison: 99.6 becomes 99, which
        // counts as affordable with 100 coins but not with 99. A negative price is taken as no
        // offer.
        const int price = static_cast<int>(manager->GetCostOfUpgradeFor(upgradable));
        if (price >= 0 && price < coins && (!best || price < *best)) best = price;
    }
    return best;
}

}  // namespace

Autopilot::Autopilot(AutopilotSettings settings) : m_Settings(settings), m_Steering(settings.steering) {}

// Setting the next plan time to 0 makes the following frame plan at once instead of waiting out
// the replan interval.
void Autopilot::Play() {
    m_Mode = Mode::Play;
    m_Task = {};
    m_TaskName = "none";
    m_NextPlanAt = 0;
}

// The advert viewer is not given back here: SyncViewer sees the change of mode on the next frame
// and does it.
void Autopilot::Stop() {
    m_Mode = Mode::Off;
    m_Steering.Clear();
    m_Input.Release();
}

void Autopilot::Hold(Engine::Vector2 direction) {
    m_Mode = Mode::Hold;
    m_HoldDirection = direction;
    m_Steering.Clear();
}

// Only stores the target. The route needs the runtime and the avatar's position, so OnBeginFrame
// plans it on the first frame that has an avatar, which is what m_WalkPlanned tracks.
void Autopilot::WalkTo(const SteerTarget& target) {
    m_Mode = Mode::WalkTo;
    m_WalkArrived = false;
    m_WalkPlanned = false;
    m_Steering.Clear();
    m_Task = {};
    m_Task.target = target;
}

// A fixed avatar switches off both the player lookup and the matching of stick and turn radius to
// the player, and OnSceneLoaded leaves it in place. Passing null returns to the automatic lookup.
void Autopilot::SetAvatar(Engine::GameObject* avatar) {
    m_Avatar = Engine::RefTo(avatar);
    m_AvatarFixed = avatar != nullptr;
}

// Tries the cheap sources first: the fixed avatar, the player instance, then the last one found. A
// fixed avatar that no longer exists gives null and is not replaced by the player.
Engine::GameObject* Autopilot::Avatar(Engine::Runtime& runtime) {
    if (m_AvatarFixed) return m_Avatar.Get();
    if (PlayerController* player = PlayerController::Instance()) return &player->GetGameObject();
    if (Engine::GameObject* avatar = m_Avatar.Get(); avatar && avatar->ActiveInHierarchy()) return avatar;
    // Counts calls, not time: after a search sets it to 30, the next 30 calls that get this far
    // return null and the 31st searches again.
    if (m_AvatarLookupCooldown-- > 0) return nullptr;
    m_AvatarLookupCooldown = 30;  // a scene without a player is searched twice a second
    PlayerController* player = runtime.FindObjectOfType<PlayerController>();
    m_Avatar = Engine::RefTo(player ? &player->GetGameObject() : nullptr);
    return m_Avatar.Get();
}

// Picks where to walk and, if there is one, the collider that must be entered. The checks run from
// the most specific component to the plainest, and an object that matches none of them is just a
// point to reach. ArrowFollower uses the same rule for the tutorial's targets.
SteerTarget Autopilot::TargetFor(Engine::GameObject& object) {
    SteerTarget target;
    target.point = object.GetTransform().Position();
    // A zone item is entered at its marker, which may lie away from the object itself, so both the
    // point and the collider come from the marker. Without a marker the object's own position
    // stands and no zone is set.
    if (auto* zone = object.GetComponent<IZoneItem>()) {
        if (auto* marker = zone->m_ZoneCollider.Get()) {
            target.zone = Engine::RefTo(marker->GetGameObject().GetComponent<Engine::Collider>());
            target.point = marker->GetGameObject().GetTransform().Position();
        }
        return target;
    }
    if (auto* trigger = object.GetComponent<IdleArcade::IUnlockTrigger>()) {
        target.zone = Engine::RefTo(trigger->GetGameObject().GetComponent<Engine::Collider>());
        return target;
    }
    // Only a trigger collider can serve as a zone to stand in; for a solid one the target stays a
    // bare point.
    if (auto* collider = object.GetComponent<Engine::Collider>(); collider && collider->IsTrigger()) target.zone = Engine::RefTo(collider);
    return target;
}

// Drops everything tied to the old scene's objects but keeps the mode, so play carries on in the
// new scene. The scan time is set far in the past so that the first replan scans again.
void Autopilot::OnSceneLoaded(Engine::Runtime& runtime) {
    m_Task = {};
    m_TaskName = "none";
    m_Steering.Clear();
    m_GivenUp.clear();
    m_Triggers.clear();
    m_UpgradeZones.clear();
    m_SceneScannedAt = -1e9;
    m_NextPlanAt = 0;
    m_StartTapped = false;
    m_SceneLoadedAt = runtime.GetClock().Time();
    if (!m_AvatarFixed) m_Avatar = nullptr;
}

// The result has three states: empty when there is no UI system or no active start control, false
// when one is shown but could not be tapped now, and true when a tap has begun. Callers need the
// difference between the first two to know whether to keep trying.
std::optional<bool> TapStartScreen(Engine::Runtime& runtime, AutopilotInput& input) {
    auto* ui = runtime.GetSystem<Engine::UISystem>();
    if (!ui) return std::nullopt;
    bool shown = false;
    for (CanvasButton* control : runtime.FindObjectsOfType<CanvasButton>()) {
        if (control->m_Action != CanvasButton::Action::Start || !control->GetGameObject().ActiveInHierarchy()) continue;
        shown = true;
        Engine::Button* button = control->m_Button ? control->m_Button.Get() : control->GetGameObject().GetComponent<Engine::Button>();
        auto centre = button ? ButtonScreenCentre(*button) : std::nullopt;
        if (!centre) continue;
        // The raycast confirms that a finger at the centre would reach this very button. If
        // something is drawn over it the control is passed by, and the caller can try again later.
        Engine::UIRaycastHit hit = ui->Raycast(*centre);
        if (!hit || Engine::UISystem::FindSelectable(hit.object) != button || !input.TapAt(*centre)) continue;
        return true;
    }
    return shown ? std::optional<bool>(false) : std::nullopt;
}

// Returns true only when a tap has begun. A start screen that is shown but not yet pressable
// leaves m_StartTapped unset, so the next replan tries again.
bool Autopilot::TapStartButton(Engine::Runtime& runtime) {
    // A person presses the start screen's play control first; so does the autopilot.
    const std::optional<bool> tapped = TapStartScreen(runtime, m_Input);
    if (tapped && *tapped) {
        ++m_Taps;
        return true;
    }
    // No start screen a second into the scene: there is none to press, so stop looking for it.
    if (!tapped && runtime.GetClock().Time() - m_SceneLoadedAt > 1.0) m_StartTapped = true;
    return false;
}

// Acts only when the mode enters or leaves Play. It remembers whether the viewer was enabled on
// entry, so one that was already off is not switched on afterwards.
void Autopilot::SyncViewer(Engine::Runtime& runtime) {
    const bool playing = m_Mode == Mode::Play;
    if (playing == m_ViewerSyncedPlaying) return;
    m_ViewerSyncedPlaying = playing;
    auto* viewer = runtime.GetSystem<Platform::AdvertViewer>();
    if (!viewer) return;
    if (playing) {
        // Must be read before the next line disables the viewer; otherwise it would hold false and
        // the viewer would never be given back.
        m_ViewerStoodAside = viewer->Enabled();
        viewer->SetEnabled(false);
    } else if (m_ViewerStoodAside) {
        viewer->SetEnabled(true);
        m_ViewerStoodAside = false;
    }
}

// Returns true while a full-screen advert covers the game, and OnBeginFrame then skips steering
// and planning for that frame. The stick is released in every mode, but only Play goes on to close
// the advert.
bool Autopilot::WatchAdvert(Engine::Runtime& runtime) {
    const auto* adverts = runtime.GetSystem<AdvertControls>();
    if (!adverts || !adverts->Covers()) return false;
    m_Input.Release();
    // The aim is the centre of the same rect that AdvertControls tests, so the tap lands on Close.
    // TapAt comes last in the condition: it is tried only when the control shows and no other tap
    // is under way.
    if (m_Mode == Mode::Play && adverts->CloseShown() && !m_Input.Tapping() && m_Input.TapAt(adverts->Layout().Close().Center()))
        ++m_Taps;
    // Needed here because the early return in OnBeginFrame skips the calls that otherwise carry a
    // tap forward.
    m_Input.ApplyTap(runtime);
    return true;
}

void Autopilot::OnBeginFrame(Engine::Runtime& runtime) {
    // Comes before every early return, so that leaving Play for Off is noticed as well.
    SyncViewer(runtime);
    if (WatchAdvert(runtime)) return;
    if (m_Mode == Mode::Off) {
        // A scripted tap still lands; the stick is left to whoever else holds it.
        if (m_Input.Tapping()) m_Input.ApplyTap(runtime);
        return;
    }
    Engine::GameObject* avatar = Avatar(runtime);
    if (!m_AvatarFixed) SyncWithPlayer();
    const float dt = runtime.GetClock().DeltaTime();
    // Stays at rest when no avatar is found, and is still applied below, so the stick does not
    // keep an old direction. Hold needs no avatar.
    Engine::Vector2 direction;
    if (m_Mode == Mode::Hold) {
        direction = m_HoldDirection;
    } else if (avatar) {
        const Engine::Vector3 position = avatar->GetTransform().Position();
        const Engine::Vector3 forward = avatar->GetTransform().Forward();
        if (m_Mode == Mode::WalkTo) {
            if (!m_WalkPlanned) {
                m_Steering.SetTarget(runtime, m_Task.target, position);
                m_WalkPlanned = true;
            }
            direction = m_Steering.Update(runtime, position, forward, dt);
            m_WalkArrived = m_Steering.Arrived(position);
        } else {
            RunPlay(runtime, position, forward, dt);
            // Asked after RunPlay, which may have set a new target or cleared the old one in this
            // same frame.
            direction = m_Steering.HasTarget() ? m_Steering.Update(runtime, position, forward, dt) : Engine::Vector2{};
        }
    }
    m_Input.SetDirection(direction);
    m_Input.Apply(runtime);
}

// Run every frame, so a change in the player's speed reaches the steering at once. Without a
// player, or with another kind of movement handler, the stick and the radius stay as they were.
void MatchPlayerControls(AutopilotInput& input, AutopilotSteering& steering) {
    PlayerController* player = PlayerController::Instance();
    // Steer with the stick the player reads, and for the way it walks and turns now.
    if (auto* handler = player ? dynamic_cast<JoystickBasedMovementHandler*>(player->MovementHandler()) : nullptr) {
        if (Engine::Joystick* stick = handler->m_JoyStick.Get()) input.SetJoystick(stick);
        // Speed divided by the turn rate in radians per second is the radius of the tightest
        // curve: 5 units a second at 360 degrees a second gives about 0.8. The check on the
        // rotation speed also keeps the division from having a zero divisor.
        if (handler->m_RotationSpeed > 0 && handler->m_MoveSpeed > 0)
            steering.SetTurnRadius(handler->m_MoveSpeed / (handler->m_RotationSpeed * 3.14159265f / 180.f));
    }
}

void Autopilot::SyncWithPlayer() { MatchPlayerControls(m_Input, m_Steering); }

// An entry counts only until its time runs out, so nothing has to be removed for a subject to
// become eligible again.
bool Autopilot::IsGivenUp(const Engine::Component* subject, double now) const {
    for (const auto& g : m_GivenUp)
        if (g.subject.Get() == subject && g.until > now) return true;
    return false;
}

// Clears out expired entries and destroyed subjects before adding, which keeps the list short. A
// subject may be listed twice; IsGivenUp then holds until the later time. Null is accepted because
// a task's subject may be gone by now.
void Autopilot::GiveUp(Engine::Component* subject, double now) {
    if (!subject) return;
    std::erase_if(m_GivenUp, [now](const GivenUp& g) { return !g.subject || g.until <= now; });
    m_GivenUp.push_back({Engine::RefTo(subject), now + m_Settings.giveUpSeconds});
}

// The ten-second limit applies only once a trigger has been found; until then every call scans.
// The lists are not filtered here: ChooseTask checks state and activity each time it picks.
void Autopilot::RefreshScene(Engine::Runtime& runtime, double now) {
    // Triggers and upgrade zones come with the map and stay; a slow rescan catches late builds.
    if (now - m_SceneScannedAt < 10 && !m_Triggers.empty()) return;
    m_SceneScannedAt = now;
    m_Triggers.clear();
    m_UpgradeZones.clear();
    for (auto* trigger : runtime.FindObjectsOfType<MapTileUnlockTrigger>(true)) m_Triggers.emplace_back(trigger);
    for (auto* zone : runtime.FindObjectsOfType<UpgradeZone>(true)) m_UpgradeZones.emplace_back(zone);
}

// Has two parts: the walk is checked on every frame, so arrival is timed exactly, while planning
// waits for the replan interval.
void Autopilot::RunPlay(Engine::Runtime& runtime, Engine::Vector3 position, Engine::Vector3, float) {
    const double now = runtime.GetClock().Time();
    if (m_Task.kind != TaskKind::None && m_Task.arrivedAt < 0 && m_Steering.HasTarget()) {
        if (m_Task.leaving) {
            const Engine::Collider* zone = m_Task.target.zone.Get();
            // The way out ends once the avatar counts as outside the zone, or the zone is gone.
            // Only then is the real target set, so that walking to it enters the zone anew.
            if (!zone || !AutopilotSteering::InsideZone(*zone, position, -0.75f)) {
                m_Task.leaving = false;
                m_Steering.SetTarget(runtime, m_Task.target, position);
            }
        } else if (m_Steering.Arrived(position)) {
            // Starts the clock for the stand timeout and for the waits in TaskDone. Clearing the
            // steering makes the avatar stand still, as OnBeginFrame steers only while there is a
            // target.
            m_Task.arrivedAt = now;
            m_Steering.Clear();
        }
    }
    if (now < m_NextPlanAt) return;
    m_NextPlanAt = now + m_Settings.replanInterval;
    Replan(runtime, position);
}

// Settles the current task first and only then looks for another. The early returns matter: a busy
// player or a tap on the start screen uses up this round, and the task is left untouched.
void Autopilot::Replan(Engine::Runtime& runtime, Engine::Vector3 position) {
    const double now = runtime.GetClock().Time();
    PlayerController* player = PlayerController::Instance();
    // While the player works at a chair it cannot walk; the next job waits.
    if (player && player->CurrentState() != PlayerController::PlayerState::IDLE) {
        m_Steering.Clear();
        return;
    }
    if (!m_StartTapped && TapStartButton(runtime)) {
        m_StartTapped = true;
        return;
    }
    RefreshScene(runtime, now);

    if (m_Task.kind != TaskKind::None) {
        // A negative arrivedAt means still walking, timed from startedAt; after arrival the stay
        // is timed on its own. Giving the subject up keeps ChooseTask from picking the same dead
        // end straight away.
        if (m_Task.arrivedAt < 0 && now - m_Task.startedAt > m_Settings.walkTimeout) {
            GiveUp(m_Task.subject.Get(), now);
            m_Task = {};
        } else if (m_Task.arrivedAt >= 0 && now - m_Task.arrivedAt > kStandTimeout) {
            // A busy till keeps the player for good reason; anything else that long is stuck.
            if (m_Task.kind != TaskKind::Counter) GiveUp(m_Task.subject.Get(), now);
            m_Task = {};
        } else if (TaskDone(runtime, now)) {
            m_Task = {};
        }
    }
    // An ordinary task runs until it is done or times out. Only preemptible ones, the spare fetch
    // and the wait, are weighed against a new choice at each replan.
    if (m_Task.kind != TaskKind::None && !m_Task.preemptible) return;

    Task next = ChooseTask(runtime, position);
    // Keeps the running task when the choice is the same, since a restart would reset its timers
    // and could send the avatar out of the zone it stands in. Two waits match too, as neither has
    // a subject.
    if (m_Task.kind != TaskKind::None && next.kind == m_Task.kind && next.subject.Get() == m_Task.subject.Get()) return;
    if (m_Task.kind != TaskKind::None && next.kind == TaskKind::Wait) return;  // keep fetching spare items
    StartTask(runtime, next, position);
}

void Autopilot::StartTask(Engine::Runtime& runtime, Task task, Engine::Vector3 position) {
    // Indexed by the numeric value of TaskKind, so the names must stay in the enum's order and a
    // new kind needs a name here.
    static constexpr const char* kNames[] = {"none", "counter", "serve", "fetch", "pay", "upgrade", "wait"};
    task.startedAt = runtime.GetClock().Time();
    task.arrivedAt = -1;
    task.lastProgressAt = task.startedAt;
    m_Task = task;
    m_TaskName = kNames[static_cast<int>(task.kind)];
    Engine::Log::Debug("autopilot: {} '{}' at ({:.1f}, {:.1f}) from ({:.1f}, {:.1f})", m_TaskName,
                       task.subject ? task.subject->GetGameObject().Name() : std::string("-"), task.target.point.x,
                       task.target.point.z, position.x, position.z);
    if (task.kind == TaskKind::None) {
        m_Steering.Clear();
        return;
    }
    const Engine::Collider* zone = task.target.zone.Get();
    const bool inside = zone && zone->IsActiveAndEnabled() && AutopilotSteering::InsideZone(*zone, position, -0.5f);
    // The till works while the player stays; every other zone acts only when it is entered.
    if (inside && task.kind != TaskKind::Counter && task.kind != TaskKind::Wait) {
        // The exit lies on the line from the zone's centre through the avatar, half the bounds'
        // diagonal plus 2 units out, which is beyond the box on any side. Bounds of 4 by 0 by 3
        // have a diagonal of 5, so the exit is 4.5 units from the centre.
        const Engine::Bounds b = zone->WorldBounds();
        Engine::Vector3 away = position - b.Center();
        away.y = 0;
        // At the very centre there is no direction to normalise, so the x axis is taken.
        if (away.SqrMagnitude() < 1e-4f) away = Engine::Vector3{1, 0, 0};
        SteerTarget exit;
        exit.point = b.Center() + away.Normalized() * ((b.max - b.min).Magnitude() * 0.5f + 2.f);
        exit.point.y = position.y;
        exit.arriveRadius = 0.8f;
        // The exit goes only to the steering. m_Task.target keeps the real destination, which
        // RunPlay sets once the avatar is out.
        m_Task.leaving = true;
        m_Steering.SetTarget(runtime, exit, position);
        return;
    }
    m_Steering.SetTarget(runtime, task.target, position);
    // The avatar may already be in place, for example at the till. Arrival is then recorded at
    // once instead of on a later frame.
    if (m_Steering.Arrived(position)) {
        m_Task.arrivedAt = m_Task.startedAt;
        m_Steering.Clear();
    }
}

// Runs only from Replan, so its waits are checked at the replan interval rather than every frame.
// It is more than a test: it can give a subject up, record payment progress and start taps.
// Returning true makes Replan drop the task.
bool Autopilot::TaskDone(Engine::Runtime& runtime, double now) {
    Engine::Component* subject = m_Task.subject.Get();
    // The subject may have been destroyed since the task was chosen. The casts below rely on this
    // check, and on ChooseTask pairing each kind with its own subject type.
    if (!subject && m_Task.kind != TaskKind::Wait) return true;
    PlayerController* player = PlayerController::Instance();
    PlayerStackManager* stack = player ? player->PlayerStackManager() : nullptr;
    const bool arrived = m_Task.arrivedAt >= 0;
    switch (m_Task.kind) {
        case TaskKind::None: return true;
        case TaskKind::Wait: return false;  // until something better comes up
        case TaskKind::Counter: {
            auto* counter = static_cast<SalonCounter*>(subject);
            // Both the queue and the money must be gone, and only after arrival; otherwise the
            // task could end on the way there.
            return arrived && counter->CustomersQueue().empty() && !counter->HasMoneyAvailable;
        }
        case TaskKind::Serve: {
            auto* chair = static_cast<SalonChair*>(subject);
            // Ends as soon as the chair is busy, whether this player or a stylist started the
            // work, or when the customer is no longer ready.
            if (chair->IsBusy() || !chair->IsCustomerReady()) return true;
            if (!stack || CountItems(*stack, chair->CheckCustomerServiceRequestForAIStylist()) == 0) return true;
            // Inside the zone with the item and nothing started: leave and come back later.
            if (arrived && now - m_Task.arrivedAt > 1.0) {
                GiveUp(chair, now);
                return true;
            }
            return false;
        }
        case TaskKind::Fetch: {
            if (!stack) return true;
            const auto type = static_cast<ServiceType>(m_Task.service);
            // A full stack also ends the fetch, because the wanted number might otherwise never be
            // reached.
            return CountItems(*stack, type) >= m_Task.wanted ||
                   static_cast<int>(stack->ActiveStackList().size()) >= stack->MaxLimit();
        }
        case TaskKind::Pay: {
            auto* trigger = static_cast<MapTileUnlockTrigger*>(subject);
            if (trigger->HasTrigerredUnlock() || !trigger->GetGameObject().ActiveInHierarchy()) return true;
            if (!arrived) return false;
            // Each change in the remaining cost restarts a one-second clock. If it reads 50 at
            // second 10.0 and still 50 at 11.2, payment has stalled and the task ends.
            if (trigger->RemainingCost() != m_Task.lastRemaining) {
                m_Task.lastRemaining = trigger->RemainingCost();
                m_Task.lastProgressAt = now;
            }
            // Out of coins, or the trigger stopped taking them: come back another time.
            return (Coins() <= 0 && trigger->RemainingCost() > 0) || now - m_Task.lastProgressAt > 1.0;
        }
        case TaskKind::Upgrade: {
            // Gives the panel time to open after the zone is entered; looking for buttons sooner
            // could find none and give the zone up.
            if (!arrived || now - m_Task.arrivedAt < m_Settings.panelWaitSeconds) return false;
            // One tap at a time, with half a second between them, so that a purchase or a newly
            // opened tab can take effect before the buttons are read again.
            if (m_Input.Tapping() || (m_Task.lastTapAt >= 0 && now - m_Task.lastTapAt < 0.5)) return false;
            if (TapAffordableUpgrade(runtime)) {
                m_Task.lastTapAt = now;
                return false;
            }
            // Nothing more to buy here for now.
            GiveUp(subject, now);
            return true;
        }
    }
    return true;
}

// Returns true when a tap has begun, either on the cheapest coin button a finger can reach or,
// failing that, on a tab. False tells TaskDone that this zone has nothing more to offer for now.
bool Autopilot::TapAffordableUpgrade(Engine::Runtime& runtime) {
    UpgradeManager* manager = Upgrades();
    auto* ui = runtime.GetSystem<Engine::UISystem>();
    if (!manager || !ui) return false;
    // The coin buttons of the open panels, each with the upgradable it sells.
    std::vector<std::pair<Engine::Button*, IdleArcade::Upgradable>> offers;
    std::vector<IdleArcade::TabPanelItemUI*> tabItems;
    std::vector<IdleArcade::UpgradeItemUI*> listItems;
    for (const auto& config : manager->m_PanelConfigs) {
        IdleArcade::IUpgradePanel* panel = config.Panel.Get();
        if (!panel || !panel->GetGameObject().ActiveInHierarchy()) continue;
        panel->GetGameObject().GetComponentsInChildren<IdleArcade::TabPanelItemUI>(tabItems);
        panel->GetGameObject().GetComponentsInChildren<IdleArcade::UpgradeItemUI>(listItems);
    }
    for (auto* item : tabItems)
        if (item->CoinButton) offers.emplace_back(item->CoinButton.Get(), item->ThisUpgradable);
    for (auto* item : listItems)
        if (item->CoinButton) offers.emplace_back(item->CoinButton.Get(), item->Upgradable);

    Engine::Button* best = nullptr;
    Engine::Vector2 bestCentre;
    float bestPrice = std::numeric_limits<float>::max();
    for (auto [button, upgradable] : offers) {
        const float price = manager->GetCostOfUpgradeFor(upgradable);
        // The price is compared before the raycast, so the costlier check runs only for a button
        // that would beat the best so far.
        if (price < 0 || price >= bestPrice) continue;
        auto centre = ButtonScreenCentre(*button);
        if (!centre) continue;
        // Only what a finger there would really press: nothing drawn over it.
        Engine::UIRaycastHit hit = ui->Raycast(*centre);
        if (!hit || Engine::UISystem::FindSelectable(hit.object) != button) continue;
        best = button;
        bestCentre = *centre;
        bestPrice = price;
    }
    if (!best) return TapTabWithAffordableUpgrade(runtime, *manager, *ui);
    if (!m_Input.TapAt(bestCentre)) return false;
    ++m_Taps;
    return true;
}

// The tap only opens the tab; nothing is bought yet. TaskDone calls TapAffordableUpgrade again
// after its pause, and that finds the coin buttons now in view.
bool Autopilot::TapTabWithAffordableUpgrade(Engine::Runtime& /*runtime*/, UpgradeManager& manager, Engine::UISystem& ui) {
    // Nothing to buy on the tabs in view: open another tab that sells something affordable.
    const int balance = Coins();
    std::vector<IdleArcade::TabButtonUI*> tabs;
    for (const auto& config : manager.m_PanelConfigs) {
        IdleArcade::IUpgradePanel* panel = config.Panel.Get();
        if (panel && panel->GetGameObject().ActiveInHierarchy())
            panel->GetGameObject().GetComponentsInChildren<IdleArcade::TabButtonUI>(tabs);
    }
    std::vector<IdleArcade::TabPanelItemUI*> items;
    for (IdleArcade::TabButtonUI* tab : tabs) {
        IdleArcade::TabPanelUI* panel = tab->TabPanel.Get();
        Engine::Button* button = tab->ClickButton();
        // A tab whose panel is active is already in view, and TapAffordableUpgrade has just been
        // through its buttons.
        if (!panel || !button || panel->GetGameObject().ActiveInHierarchy()) continue;
        items.clear();
        panel->GetGameObject().GetComponentsInChildren<IdleArcade::TabPanelItemUI>(items, true);
        const bool affordable = std::any_of(items.begin(), items.end(), [&](IdleArcade::TabPanelItemUI* item) {
            const float price = manager.GetCostOfUpgradeFor(item->ThisUpgradable);
            // The same rounding and strict comparison as in CheapestAffordableUpgrade, so both
            // agree on what can be bought.
            return price >= 0 && static_cast<int>(price) < balance;
        });
        if (!affordable) continue;
        auto centre = ButtonScreenCentre(*button);
        if (!centre) continue;
        Engine::UIRaycastHit hit = ui.Raycast(*centre);
        // TapAt stands last, so it runs only once the raycast has confirmed the button. If the tap
        // is refused, the loop moves on to the next tab.
        if (!hit || Engine::UISystem::FindSelectable(hit.object) != button || !m_Input.TapAt(*centre)) continue;
        ++m_Taps;
        return true;
    }
    return false;
}

// Goes through the numbered steps in order and returns the first that applies, so their order is
// the priority. It changes no state, which lets Replan call it while a preemptible task is still
// running and discard the answer.
Autopilot::Task Autopilot::ChooseTask(Engine::Runtime& runtime, Engine::Vector3 position) {
    const double now = runtime.GetClock().Time();
    Task task;
    SalonManager* salon = SalonManager::Instance();
    PlayerController* player = PlayerController::Instance();
    PlayerStackManager* stack = player ? player->PlayerStackManager() : nullptr;
    auto* counter = salon ? dynamic_cast<SalonCounter*>(salon->SalonCounter()) : nullptr;
    auto make = [&](TaskKind kind, Engine::Component& subject, SteerTarget target) {
        Task t;
        t.kind = kind;
        t.subject = subject;
        t.target = target;
        return t;
    };

    // 1. A seated customer whose tool the player carries: the nearest such chair.
    std::vector<SalonChair*> waiting;
    // Collected once for steps 1 and 4. Chairs that were given up stay in the list, because their
    // customers still need a tool fetched.
    if (salon)
        for (const auto& ref : salon->SalonChairs())
            if (SalonChair* chair = ref.Get(); chair && Usable(chair) && chair->IsCustomerReady() && !chair->IsBusy())
                waiting.push_back(chair);
    if (stack) {
        SalonChair* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (SalonChair* chair : waiting) {
            if (IsGivenUp(chair, now) || CountItems(*stack, chair->CheckCustomerServiceRequestForAIStylist()) == 0) continue;
            // A chair a stylist is walking to is served last.
            float d = FlatDistance(position, chair->GetTransform().Position()) + (chair->IsAssignedToAIStylist() ? 100.f : 0.f);
            // With the 100 added, an assigned chair 3 units away ranks as 103 and loses to a free
            // one 40 units away, yet it is still chosen when it is the only one.
            if (d < bestDistance) {
                bestDistance = d;
                best = chair;
            }
        }
        if (best) return make(TaskKind::Serve, *best, TargetFor(best->GetGameObject()));
    }

    // 2. Spending while rich enough: a trigger that can be finished, then an upgrade that can be
    // bought (a steady stream of customers would otherwise never leave time for it).
    const int coins = Coins();
    MapTileUnlockTrigger* cheapest = nullptr;
    for (const auto& ref : m_Triggers) {
        auto* trigger = static_cast<MapTileUnlockTrigger*>(ref.Get());
        if (!trigger || trigger->HasTrigerredUnlock() || !trigger->GetGameObject().ActiveInHierarchy()) continue;
        if (IsGivenUp(trigger, now)) continue;  // a free one (price 0) opens as soon as it is entered
        // The lowest remaining cost wins and distance only breaks ties: 30 coins far away beats 50
        // nearby.
        if (!cheapest || trigger->RemainingCost() < cheapest->RemainingCost() ||
            (trigger->RemainingCost() == cheapest->RemainingCost() &&
             FlatDistance(position, trigger->GetTransform().Position()) <
                 FlatDistance(position, cheapest->GetTransform().Position())))
            cheapest = trigger;
    }
    // Testing the cheapest is enough: if it cannot be paid in full, no other trigger can.
    if (cheapest && coins >= cheapest->RemainingCost())
        return make(TaskKind::Pay, *cheapest, TargetFor(cheapest->GetGameObject()));
    if (CheapestAffordableUpgrade(coins)) {
        UpgradeZone* nearest = nullptr;
        for (const auto& ref : m_UpgradeZones) {
            auto* zone = static_cast<UpgradeZone*>(ref.Get());
            if (!Usable(zone) || IsGivenUp(zone, now)) continue;
            if (!nearest || FlatDistance(position, zone->GetTransform().Position()) <
                                FlatDistance(position, nearest->GetTransform().Position()))
                nearest = zone;
        }
        if (nearest) return make(TaskKind::Upgrade, *nearest, TargetFor(nearest->GetGameObject()));
    }
    // 3. The till: customers wait in the queue or money lies on the counter.
    if (counter && Usable(counter) && !IsGivenUp(counter, now)) {
        // A permanent cashier handles the queue, so customers alone are then no reason to go;
        // money on the counter still is.
        const bool queue = !counter->CustomersQueue().empty() && !counter->HasPermanentCashier();
        if (queue || counter->HasMoneyAvailable) return make(TaskKind::Counter, *counter, TargetFor(counter->GetGameObject()));
    }

    // 4. A seated customer's tool is missing: stand at that service's stack counter.
    auto stackCounterFor = [&](ServiceType type) -> StackCounterZone* {
        if (!salon) return nullptr;
        for (const auto& ref : salon->AllStackCounters())
            if (StackCounterZone* zone = ref.Get();
                zone && Usable(zone) && zone->CounterServiceType() == type && !IsGivenUp(zone, now))
                return zone;
        return nullptr;
    };
    if (stack && static_cast<int>(stack->ActiveStackList().size()) < stack->MaxLimit()) {
        for (ServiceType type : {ServiceType::HAIRCUT, ServiceType::DYE}) {
            int need = 0;
            for (SalonChair* chair : waiting)
                if (!chair->IsAssignedToAIStylist() && chair->CheckCustomerServiceRequestForAIStylist() == type) ++need;
            // Counts what the waiting customers need against what is carried. Two customers for
            // DYE and one such item in hand means a trip; with one spare item set, `wanted`
            // becomes 3.
            if (need == 0 || CountItems(*stack, type) >= need) continue;
            if (StackCounterZone* zone = stackCounterFor(type)) {
                Task t = make(TaskKind::Fetch, *zone, TargetFor(zone->GetGameObject()));
                t.service = static_cast<int>(type);
                t.wanted = need + m_Settings.spareItems;
                return t;
            }
        }
    }

    // 5. Some progress on the cheapest trigger.
    if (cheapest && coins >= m_Settings.minCoinsToPay)
        return make(TaskKind::Pay, *cheapest, TargetFor(cheapest->GetGameObject()));

    // 6. Nothing urgent: carry a spare tool of each kind, then wait among the chairs.
    if (stack && static_cast<int>(stack->ActiveStackList().size()) < stack->MaxLimit()) {
        for (ServiceType type : {ServiceType::HAIRCUT, ServiceType::DYE}) {
            if (CountItems(*stack, type) >= m_Settings.spareItems) continue;
            if (StackCounterZone* zone = stackCounterFor(type)) {
                Task t = make(TaskKind::Fetch, *zone, TargetFor(zone->GetGameObject()));
                t.service = static_cast<int>(type);
                t.wanted = m_Settings.spareItems;
                // Lets Replan drop this errand as soon as a customer, a payment or another real
                // job turns up.
                t.preemptible = true;
                return t;
            }
        }
    }
    Engine::Vector3 centre;
    int n = 0;
    if (salon)
        for (const auto& ref : salon->SalonChairs())
            if (SalonChair* chair = ref.Get(); chair && Usable(chair)) {
                centre = centre + chair->GetTransform().Position();
                ++n;
            }
    // Without a usable chair the default task of kind None is returned, which also keeps the
    // division below from dividing by zero.
    if (n == 0) return task;
    // A wait has no subject, so it cannot be given up, and TaskDone never ends it; only a better
    // choice or a timeout does.
    task.kind = TaskKind::Wait;
    task.target.point = centre / static_cast<float>(n);
    task.target.arriveRadius = 1.5f;
    task.preemptible = true;
    return task;
}

// Can be called again: it reuses the existing system, but Play drops the current task and plans
// afresh.
void InstallAutopilot(Engine::Runtime& runtime) {
    Autopilot* pilot = runtime.GetSystem<Autopilot>();
    if (!pilot) pilot = &runtime.AddSystem<Autopilot>();
    pilot->Play();
}

}  // namespace Salon
