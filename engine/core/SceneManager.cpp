/*
 * Swaps the active scene for a newly built one, at once or through a single pending slot that the
 * runtime empties at frame start. Each request is first resolved to a name and build index, then
 * goes to Load, which has the installed builder fill a separate scene before the old one is
 * touched. Async requests share an operation object with the caller, which carries the hold flag
 * in and the result out. Failures of queued loads are logged and the first is kept.
 */
#include "engine/core/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

// Both scenes exist from the start, so ActiveScene() and PersistentScene() can dereference without
// a null check. Index -1 means the scene has no place in the build list.
SceneManager::SceneManager(Runtime& runtime)
    : m_Runtime(runtime),
      m_Active(std::make_unique<Scene>("Untitled", -1)),
      m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

std::optional<SceneManager::PendingLoad> SceneManager::Resolve(int buildIndex, std::string* error) const {
    auto name = m_BuildList.NameOf(buildIndex);
    if (!name) {
        if (error) *error = "no scene with build index " + std::to_string(buildIndex) + " in the build list";
        return std::nullopt;
    }
    return PendingLoad{*name, buildIndex, nullptr};
}

// With a builder installed, a name outside the build list still resolves, with index -1, and the
// builder decides whether it can be loaded. Without one, such a name fails here.
std::optional<SceneManager::PendingLoad> SceneManager::Resolve(const std::string& name, std::string* error) const {
    auto index = m_BuildList.IndexOf(name);
    if (!index && !m_Builder) {
        if (error) *error = "no scene named '" + name + "' in the build list";
        return std::nullopt;
    }
    return PendingLoad{name, index.value_or(-1), nullptr};
}

// Leaves m_Pending alone, so a load queued earlier still runs later. A failure goes only to the
// caller, not to LoadFailure().
bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
    auto load = Resolve(name, error);
    return load && Load(*load, error);
}

bool SceneManager::LoadSceneNow(int buildIndex, std::string* error) {
    auto load = Resolve(buildIndex, error);
    return load && Load(*load, error);
}

void SceneManager::LoadScene(const std::string& name) {
    std::string error;
    if (auto load = Resolve(name, &error)) m_Pending = load;
    else ReportLoadFailure("cannot load scene: " + error);
}

void SceneManager::LoadScene(int buildIndex) {
    std::string error;
    if (auto load = Resolve(buildIndex, &error)) m_Pending = load;
    else ReportLoadFailure("cannot load scene: " + error);
}

// An unresolved request returns an operation that is already done and failed, and leaves the
// pending slot as it was.
std::shared_ptr<AsyncSceneLoad> SceneManager::QueueAsync(std::optional<PendingLoad> load, const std::string& error) {
    auto op = std::make_shared<AsyncSceneLoad>();
    if (load) {
        load->operation = op;
        m_Pending = std::move(load);
    } else {
        op->failed = op->isDone = true;
        op->error = error;
        ReportLoadFailure("cannot load scene: " + error);
    }
    return op;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    std::string error;
    auto load = Resolve(name, &error);
    return QueueAsync(std::move(load), error);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string error;
    auto load = Resolve(buildIndex, &error);
    return QueueAsync(std::move(load), error);
}

void SceneManager::ApplyPending() {
    if (!m_Pending) return;
    if (auto& op = m_Pending->operation; op && !op->allowSceneActivation) {
        op->progress = 0.9f;
        return;
    }
    // The slot is emptied before loading, so a handler that requests another scene during Load
    // keeps its request for a later call.
    PendingLoad load = std::move(*m_Pending);
    m_Pending.reset();
    std::string error;
    bool ok = Load(load, &error);
    if (load.operation) {
        // A failed load also ends with progress 1 and isDone true; only `failed` tells the
        // outcome.
        load.operation->failed = !ok;
        load.operation->error = error;
        load.operation->progress = 1;
        load.operation->isDone = true;
    }
    if (!ok) ReportLoadFailure(fmt::format("scene '{}' failed to load: {}", load.name, error));
}

void SceneManager::ReportLoadFailure(const std::string& error) {
    Log::Error("{}", error);
    if (m_LoadFailure.empty()) m_LoadFailure = error;
}

bool SceneManager::Load(const PendingLoad& load, std::string* error) {
    if (!m_Builder) {
        if (error) *error = "no scene builder installed";
        return false;
    }
    // Build the whole new scene first: if it fails, the old scene stays and nothing ran.
    auto next = std::make_unique<Scene>(load.name, load.buildIndex);
    std::string buildError;
    // While this is set, TargetScene() sends parentless objects to the new scene.
    m_Building = next.get();
    bool ok = m_Builder(m_Runtime, *next, buildError);
    m_Building = nullptr;
    if (!ok) {
        for (auto& o : next->m_Objects) o->m_Building = false;
        m_Runtime.ForgetUnbuilt(*next);
        next.reset();  // unbuilt objects never ran a handler
        m_Runtime.FreeDeadObjects();
        if (error) *error = buildError;
        return false;
    }

    // The old scene goes: disable and destroy handlers, then its memory.
    for (GameObject* root : m_Active->RootObjects())
        if (root->IsAlive()) m_Runtime.DestroyNow(*root);
    m_Runtime.FreeDeadObjects();
    // Listeners run while the old scene is still the active one. The move below leaves m_Active
    // null until the next assignment, so nothing that reads ActiveScene() may come between them.
    SceneUnloaded.Invoke(*m_Active);
    m_Retired.push_back(std::move(m_Active));
    m_Active = std::move(next);
    m_Runtime.FreeDeadObjects();

    // Creation handlers of the new objects, then the notification, then (next frame) their first updates.
    // Every object of the scene is findable from the first Awake on.
    for (auto& o : m_Active->m_Objects) o->m_Building = false;
    for (GameObject* root : m_Active->RootObjects()) m_Runtime.Activate(*root);
    for (auto& sys : m_Runtime.m_Systems) sys->OnSceneLoaded(m_Runtime);
    SceneLoaded.Invoke(*m_Active);
    return true;
}

}  // namespace Engine
