#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/BuildList.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace Engine {

class Runtime;

// A scene load in progress. Progress stops at 0.9 while activation is held back.
struct AsyncSceneLoad {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    std::string error;
};

// The active scene, the scene of persistent objects, the build list and scene loading.
class SceneManager {
public:
    // Fills `scene` with unbuilt objects (Runtime::CreateUnbuilt); false with `error` on failure.
    using Builder = std::function<bool(Runtime&, Scene& scene, std::string& error)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    Scene& ActiveScene() { return *m_Active; }
    const Scene& ActiveScene() const { return *m_Active; }
    Scene& PersistentScene() { return *m_Persistent; }
    const Scene& PersistentScene() const { return *m_Persistent; }
    // Where objects without a parent go right now (the scene being built during a load).
    Scene& TargetScene() { return m_Building ? *m_Building : *m_Active; }

    const BuildList& GetBuildList() const { return m_BuildList; }
    void SetBuildList(BuildList list) { m_BuildList = std::move(list); }
    void SetSceneBuilder(Builder builder) { m_Builder = std::move(builder); }

    // Replaces the active scene now. On failure nothing changes and the error names the cause.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    bool LoadSceneNow(int buildIndex, std::string* error = nullptr);
    // Replaces the active scene at the start of the next frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
    bool HasPendingLoad() const { return m_Pending.has_value(); }

    // The first scene or template load that failed while the game ran (empty when none): a
    // headless run ends on it instead of playing on without the content.
    const std::string& LoadFailure() const { return m_LoadFailure; }
    // Logs the error and keeps the first one.
    void ReportLoadFailure(const std::string& error);

    // After the new scene's creation handlers, before its first frame.
    Event<Scene&> SceneLoaded;
    Event<Scene&> SceneUnloaded;

    // Runs a pending load whose time has come (called by the runtime at the frame start).
    void ApplyPending();
    // Frees replaced scenes once no loop can still reach their objects.
    void FreeRetired() { m_Retired.clear(); }
    bool HasRetired() const { return !m_Retired.empty(); }

private:
    struct PendingLoad {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncSceneLoad> operation;
    };
    std::optional<PendingLoad> Resolve(int buildIndex, std::string* error) const;
    std::optional<PendingLoad> Resolve(const std::string& name, std::string* error) const;
    bool Load(const PendingLoad& load, std::string* error);
    std::shared_ptr<AsyncSceneLoad> QueueAsync(std::optional<PendingLoad> load, const std::string& error);

    Runtime& m_Runtime;
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Scene> m_Persistent;
    Scene* m_Building = nullptr;
    BuildList m_BuildList;
    Builder m_Builder;
    std::optional<PendingLoad> m_Pending;
    std::vector<std::unique_ptr<Scene>> m_Retired;
    std::string m_LoadFailure;
};

}  // namespace Engine
