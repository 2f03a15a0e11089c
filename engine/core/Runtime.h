#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/BuildList.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRunRegistry.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"

namespace Engine {

struct RuntimeConfig {
    uint64_t seed = 1;
    float frameDeltaTime = 1.f / 60.f;  // every frame advances the clock by this much
    float fixedDeltaTime = 1.f / 60.f;
    std::filesystem::path dataDirectory{};     // saves, preferences, caches
    std::filesystem::path contentDirectory{};  // scenes, templates, pictures, texts
    std::optional<Clock::UtcTime> startUtc{};  // the wall clock at frame 0; now when absent
    BuildList buildList{};
};

// A component or service asked for a system its runtime was built without.
class MissingSystemError : public std::logic_error {
public:
    MissingSystemError(std::string_view who, std::string_view mangledSystem);
};

// The engine: owns the clock, the random generator, the scenes, the routines and the systems,
// and runs one frame at a time in a fixed order (docs/ARCHITECTURE.md, "Frame order").
class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that is running now (one per process at a time). Main thread only.
    static Runtime* Current();
    // The running runtime's main-thread queue, for any thread; an empty handle when none runs.
    // A worker should take the handle when its work starts, so a late post goes to its own run.
    static MainThreadQueue::Handle CurrentMainThread();

    const RuntimeConfig& Config() const { return m_Config; }
    Clock& GetClock() { return m_Clock; }
    const Clock& GetClock() const { return m_Clock; }
    Random& GetRandom() { return m_Random; }
    SceneManager& Scenes() { return m_Scenes; }
    ComponentRegistry& Components() { return m_Registry; }
    MainThreadQueue& MainThread() { return m_MainThread; }
    // The run's one T (state that lasts one run: caches, class-level events, queues), made on
    // first use and destroyed with the runtime, after its objects and systems.
    template <typename T>
    T& PerRun() {
        return m_PerRun.Get<T>();
    }
    template <typename T>
    T* TryGetPerRun() const {
        return m_PerRun.TryGet<T>();
    }
    PerRunRegistry& PerRunObjects() { return m_PerRun; }
    RoutineScheduler& Routines() { return m_Routines; }

    // One frame: see docs/ARCHITECTURE.md for the order of its phases.
    void Step();
    void RunFrames(int64_t frames);
    void RunSeconds(double gameSeconds);
    // Called by the front-end once a frame is final, to draw it.
    void SetRenderCallback(std::function<void(Runtime&)> render) { m_Render = std::move(render); }

    // Objects. New objects join the active scene and get their creation handler at once.
    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A loader's object: no handlers run until Activate() is called on its root.
    GameObject& CreateUnbuilt(std::string name, GameObject* parent = nullptr);
    // Finishes building: creation and enable handlers for the whole tree, parents first.
    void Activate(GameObject& root);
    // Marks for destruction at the end of the frame; handles read as none from then on.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Runs the destroy handlers now; the memory goes at the end of the frame.
    void DestroyImmediate(GameObject& object);
    // Moves a root object into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // First active object with that name, in the active scene or the persistent one.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    // Served by an index by type: no walk over the objects. Order as ForEachObject.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        Component* found = FirstOfType(std::type_index(typeid(T)), &IsA<T>, includeInactive);
        return found ? dynamic_cast<T*>(found) : nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Component*> found;
        AllOfType(std::type_index(typeid(T)), &IsA<T>, includeInactive, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    // Every live object: persistent ones first, then the active scene's, in creation order.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // Application events, forwarded to every component.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    // Quit handlers run; the front-end ends the loop when QuitRequested() turns true.
    void Quit();
    bool QuitRequested() const { return m_QuitRequested; }
    Event<bool> OnFocusChanged;
    Event<> OnQuitting;

    // Posts a message to every component of the first object with that name, on the main
    // thread at the next frame's input phase. Safe from any thread.
    void SendMessageToObject(std::string objectName, std::string method, std::string argument = {});

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        m_SystemIndex[std::type_index(typeid(T))] = owned.get();
        m_Systems.push_back(std::move(owned));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        auto it = m_SystemIndex.find(std::type_index(typeid(T)));
        return it == m_SystemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // A system the caller cannot work without: its absence is a set-up error naming both.
    template <typename T>
    T& RequireSystem(std::string_view who) const {
        if (T* system = GetSystem<T>()) return *system;
        throw MissingSystemError(who, typeid(T).name());
    }

    // Awake components not destroyed.
    size_t LiveComponentCount() const { return m_Behaviours.size() + m_Joining.size() - m_BehaviourCorpses; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    using TypeTest = bool (*)(const Component&);
    template <typename T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    // Components of one concrete type, in attach order (the dead stay until the next compaction).
    struct TypeBucket {
        std::vector<Component*> members;
    };
    // Which buckets hold components of a queried type; buckets not yet judged wait in `untested`.
    struct TypeQuery {
        std::vector<size_t> matches;
        std::vector<size_t> untested;
        size_t seen = 0;
    };
    const std::vector<size_t>& BucketsMatching(std::type_index query, TypeTest test) const;
    bool Findable(const Component& c, bool includeInactive) const;
    Component* FirstOfType(std::type_index query, TypeTest test, bool includeInactive) const;
    void AllOfType(std::type_index query, TypeTest test, bool includeInactive, std::vector<Component*>& out) const;
    // Look-up order: persistent scene first, then objects and components in the order they joined.
    bool FindsBefore(const Component& a, const Component& b) const;

    void RegisterComponent(Component& c);
    void IndexComponent(Component& c);
    void ForgetUnbuilt(Scene& scene);
    void JoinedScene(GameObject& g) { g.m_SceneOrder = ++m_OrderCounter; }
    void AwakenComponent(Component& c);
    void ActivateTree(GameObject& g);
    void SendEnable(Component& c);
    void SendDisable(Component& c);
    void OnActiveChanged(GameObject& g, bool wasActive);
    void RunStarts();
    void StartNow(Component& c);
    void FixedSteps();
    void FlushDestroyQueue();
    void DestroyNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    Scene& SceneFor(GameObject* parent);
    // Unlinks what died from the living; the lists and memory are compacted once enough has died
    // (or when a replaced scene is to be freed, or `compact` asks for it).
    void FreeDeadObjects(bool compact = false);
    void Compact();
    template <typename F>
    void ForEachBehaviour(const std::vector<Component*>& list, F&& f);

    PerRunRegistry m_PerRun;  // first member, so the last to go; emptied by the destructor
    RuntimeConfig m_Config;
    Clock m_Clock;
    Random m_Random;
    RoutineScheduler m_Routines;
    MainThreadQueue m_MainThread;
    ComponentRegistry m_Registry;
    SceneManager m_Scenes;
    std::vector<std::unique_ptr<System>> m_Systems;
    std::unordered_map<std::type_index, System*> m_SystemIndex;
    std::function<void(Runtime&)> m_Render;

    std::vector<Component*> m_Behaviours;    // awake components, in creation order
    std::vector<Component*> m_FixedUpdaters;  // of them, those with a FixedUpdate handler (and so on)
    std::vector<Component*> m_Updaters;
    std::vector<Component*> m_LateUpdaters;
    std::vector<Component*> m_Joining;     // awoken this frame: updated from the next frame
    std::vector<Component*> m_StartQueue;  // enabled, never started: filled by enable, emptied by starts
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<Component*> m_ComponentDestroyQueue;
    std::vector<GameObject*> m_Died;             // since the last pass: unlinked from living parents
    std::vector<Component*> m_ComponentsDied;    // destroyed alone: taken off their living objects
    std::vector<std::unique_ptr<Component>> m_ComponentGraveyard;  // freed at the next compaction
    size_t m_Corpses = 0;            // dead objects and components still listed somewhere
    size_t m_BehaviourCorpses = 0;   // of them, awake components still in m_Behaviours
    uint64_t m_OrderCounter = 0;
    std::vector<std::unique_ptr<TypeBucket>> m_TypeBuckets;
    std::unordered_map<std::type_index, size_t> m_BucketOfType;
    mutable std::unordered_map<std::type_index, TypeQuery> m_TypeQueries;
    double m_FixedAccumulator = 0;
    bool m_QuitRequested = false;
    bool m_InFrame = false;  // memory of the destroyed is freed only outside the frame's loops
    Runtime* m_PreviousCurrent = nullptr;
};

// The running runtime's T (made on first use), or none when no runtime runs. Main thread.
template <typename T>
T* CurrentPerRun() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->PerRun<T>() : nullptr;
}
// The same for callers that cannot work without a run: none running is an error naming `who`.
template <typename T>
T& RequireCurrentPerRun(std::string_view who) {
    if (T* found = CurrentPerRun<T>()) return *found;
    throw std::logic_error(std::string(who) + " was used while no runtime runs");
}

}  // namespace Engine
