#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/AutopilotInput.h"
#include "app/AutopilotSteering.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Engine {
class Component;
class GameObject;
class Runtime;
class UISystem;
}  // namespace Engine

namespace Tarvo::Tech::IdleArcade {
class UpgradeManager;
}

namespace Salon {

struct AutopilotSettings {
    float replanInterval = 0.25f;  // game seconds between looks at the floor
    int minCoinsToPay = 15;        // pays into a trigger it cannot finish once it has this many coins
    int spareItems = 1;            // fetches this many items beyond what the waiting customers need
    float walkTimeout = 25;        // game seconds to reach a target before giving it up for a while
    float giveUpSeconds = 20;      // how long a given-up target is left alone
    float panelWaitSeconds = 1.5f; // an upgrade panel may open a moment after the zone is entered
    SteeringSettings steering{};
};

// A built-in player. It looks at the salon a few times a second, picks the most useful job
// (till, serving, fetching tools, paying into unlocks, buying upgrades) and does it only through
// a person's input: the on-screen stick's direction and finger taps on buttons. It reads the
// scene but never changes the game's state itself. While a full-screen advert shows it lets go of
// the stick and, when playing, taps the advert's close control as soon as it shows.
class Autopilot : public Engine::System {
public:
    enum class Mode { Off, Hold, WalkTo, Play };

    explicit Autopilot(AutopilotSettings settings = {});

    void Play();
    void Stop();
    // Holds the stick in one direction (x = world x, y = world z).
    void Hold(Engine::Vector2 direction);
    void WalkTo(const SteerTarget& target);
    Mode GetMode() const { return m_Mode; }
    // In WalkTo: the avatar stands at (or in) the target.
    bool WalkArrived() const { return m_WalkArrived; }

    // Who is steered: the player, unless a test names another walker.
    void SetAvatar(Engine::GameObject* avatar);
    Engine::GameObject* Avatar(Engine::Runtime& runtime);
    AutopilotInput& Input() { return m_Input; }

    // What it is doing, for logs and tests ("counter", "serve", "fetch", "pay", "upgrade", "wait").
    const std::string& CurrentTask() const { return m_TaskName; }
    int TapsMade() const { return m_Taps; }

    // Where to walk to reach an object: its zone, its unlock trigger's volume, or its position.
    static SteerTarget TargetFor(Engine::GameObject& object);

    void OnBeginFrame(Engine::Runtime& runtime) override;
    void OnSceneLoaded(Engine::Runtime& runtime) override;

private:
    enum class TaskKind { None, Counter, Serve, Fetch, Pay, Upgrade, Wait };
    struct Task {
        TaskKind kind = TaskKind::None;
        SteerTarget target;
        Engine::Ref<Engine::Component> subject;  // the chair, counter, trigger or zone
        int wanted = 0;                          // items to fetch
        int service = 0;                         // their service type
        double startedAt = 0;
        double arrivedAt = -1;
        double lastTapAt = -1;
        int lastRemaining = -1;   // a trigger's price at the last look
        double lastProgressAt = 0;
        bool preemptible = false;
        // Already standing in the zone when the job began: step out first, since zones act on entry.
        bool leaving = false;
    };
    struct GivenUp {
        Engine::Ref<Engine::Component> subject;
        double until;
    };

    void SyncWithPlayer();
    // The simulated viewer stands aside while the autopilot plays: it closes adverts itself.
    void SyncViewer(Engine::Runtime& runtime);
    // True while a full-screen advert covers the game: only its close control is pressed then.
    bool WatchAdvert(Engine::Runtime& runtime);
    void RunPlay(Engine::Runtime& runtime, Engine::Vector3 position, Engine::Vector3 forward, float dt);
    void Replan(Engine::Runtime& runtime, Engine::Vector3 position);
    bool TaskDone(Engine::Runtime& runtime, double now);
    Task ChooseTask(Engine::Runtime& runtime, Engine::Vector3 position);
    void StartTask(Engine::Runtime& runtime, Task task, Engine::Vector3 position);
    bool TapAffordableUpgrade(Engine::Runtime& runtime);
    bool TapStartButton(Engine::Runtime& runtime);
    bool TapTabWithAffordableUpgrade(Engine::Runtime& runtime, Tarvo::Tech::IdleArcade::UpgradeManager& manager,
                                     Engine::UISystem& ui);
    bool IsGivenUp(const Engine::Component* subject, double now) const;
    void GiveUp(Engine::Component* subject, double now);
    void RefreshScene(Engine::Runtime& runtime, double now);

    AutopilotSettings m_Settings;
    AutopilotInput m_Input;
    AutopilotSteering m_Steering;
    Mode m_Mode = Mode::Off;
    Engine::Vector2 m_HoldDirection;
    bool m_WalkArrived = false;
    bool m_WalkPlanned = false;
    Engine::Ref<Engine::GameObject> m_Avatar;
    bool m_AvatarFixed = false;
    int m_AvatarLookupCooldown = 0;

    Task m_Task;
    std::string m_TaskName = "none";
    double m_NextPlanAt = 0;
    std::vector<GivenUp> m_GivenUp;
    int m_Taps = 0;
    bool m_StartTapped = false;
    bool m_ViewerSyncedPlaying = false;
    bool m_ViewerStoodAside = false;  // this autopilot turned the simulated viewer off
    double m_SceneLoadedAt = 0;

    // Scene lists searched once in a while, never per frame.
    std::vector<Engine::Ref<Engine::Component>> m_Triggers;
    std::vector<Engine::Ref<Engine::Component>> m_UpgradeZones;
    double m_SceneScannedAt = -1e9;
};

// Presses the start screen's play control as a finger would: true when tapped, false while it
// shows but cannot be pressed, none when no start screen shows.
std::optional<bool> TapStartScreen(Engine::Runtime& runtime, AutopilotInput& input);

// Points the stick input at the one the salon's player reads and fits the steering to the
// player's speed and turn rate.
void MatchPlayerControls(AutopilotInput& input, AutopilotSteering& steering);

// Adds the autopilot to the runtime (once) and lets it play.
void InstallAutopilot(Engine::Runtime& runtime);

}  // namespace Salon
