#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

// The engine: owns the clock, the random generator, the scenes, the routines and the systems,
// and runs one frame at a time in a fixed order (docs/ARCHITECTURE.md, "Frame order").
class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that is running now (one per process at a time).
    static Runtime* Current();

    const RuntimeConfig& Config() const { return m_Config; }
    Clock& GetClock() { return m_Clock; }
    const Clock& GetClock() const { return m_Clock; }
    Random& GetRandom() { return m_Random; }
    SceneManager& Scenes() { return m_Scenes; }
    ComponentRegistry& Components() { return m_Registry; }
    MainThreadQueue& MainThread() { return m_MainThread; }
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
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject& g) {
            if (found || (!includeInactive && !g.ActiveInHierarchy())) return;
            found = g.GetComponent<T>();
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& g) {
            if (!includeInactive && !g.ActiveInHierarchy()) return;
            for (T* t : g.GetComponents<T>()) out.push_back(t);
        });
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

    size_t LiveComponentCount() const { return m_Behaviours.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void RegisterComponent(Component& c);
    void AwakenComponent(Component& c);
    void ActivateTree(GameObject& g);
    void SendEnable(Component& c);
    void SendDisable(Component& c);
    void OnActiveChanged(GameObject& g, bool wasActive);
    void RunStarts();
    void FixedSteps();
    void FlushDestroyQueue();
    void DestroyNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    Scene& SceneFor(GameObject* parent);
    void FreeDeadObjects();
    template <typename F>
    void ForEachBehaviour(F&& f);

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

    std::vector<Component*> m_Behaviours;  // awake components, in creation order
    std::vector<Component*> m_Joining;     // awoken this frame: updated from the next frame
    std::vector<Component*> m_StartQueue;
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<Component*> m_ComponentDestroyQueue;
    std::vector<std::unique_ptr<GameObject>> m_Graveyard;  // destroyed; freed at the flush
    std::vector<std::unique_ptr<Component>> m_ComponentGraveyard;
    bool m_BehavioursDirty = false;
    double m_FixedAccumulator = 0;
    bool m_QuitRequested = false;
    bool m_InFrame = false;  // memory of the destroyed is freed only outside the frame's loops
    Runtime* m_PreviousCurrent = nullptr;
};

}  // namespace Engine
