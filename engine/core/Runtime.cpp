#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <atomic>
#include <mutex>

#include "engine/base/Log.h"

namespace Engine {

namespace {
// The one process-wide root: which runtime runs now. Everything of a run hangs off it.
std::atomic<Runtime*> g_Current{nullptr};
constexpr int kMaxFixedStepsPerFrame = 8;  // a slow frame must not spiral into more work

// Other threads read the running runtime's queue here, never the runtime itself, so a runtime
// that ends while a worker looks finds nothing freed.
std::mutex g_CurrentQueueMutex;
MainThreadQueue::Handle g_CurrentQueue;

void Publish(Runtime* runtime) {
    g_Current.store(runtime);
    std::lock_guard lock(g_CurrentQueueMutex);
    g_CurrentQueue = runtime ? runtime->MainThread().GetHandle() : MainThreadQueue::Handle{};
}
// Switches the current runtime for a frame; cheap when it does not change.
void MakeCurrent(Runtime* runtime) {
    if (g_Current.load(std::memory_order_relaxed) != runtime) Publish(runtime);
}
}  // namespace

namespace {
std::string Demangled(std::string_view mangled) {
    const std::string name(mangled);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}
}  // namespace

MissingSystemError::MissingSystemError(std::string_view who, std::string_view mangledSystem)
    : std::logic_error(std::string(who) + " needs the system " + Demangled(mangledSystem) +
                       ", which this runtime was built without") {}

Runtime* Runtime::Current() { return g_Current.load(std::memory_order_relaxed); }

MainThreadQueue::Handle Runtime::CurrentMainThread() {
    std::lock_guard lock(g_CurrentQueueMutex);
    return g_CurrentQueue;
}

Runtime::Runtime(RuntimeConfig config)
    : m_Config(std::move(config)),
      // A whole second: rules kept in whole seconds of UTC (advert spacing) then fall the same way
      // in every run, whatever fraction of a second it started at.
      m_Clock(m_Config.startUtc.value_or(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()))),
      m_Random(m_Config.seed),
      m_Routines(m_Clock),
      m_Scenes(*this) {
    m_Clock.SetFixedDeltaTime(m_Config.fixedDeltaTime);
    m_Scenes.SetBuildList(m_Config.buildList);
    m_PreviousCurrent = g_Current.load();
    Publish(this);
}

Runtime::~Runtime() {
    // The run is over for other threads first: what they post from now on is dropped.
    m_MainThread.Close();
    Runtime* const outer = g_Current.load();
    MakeCurrent(this);  // the handlers below resolve their run's state here
    // Components see their disable and destroy handlers while every system still exists.
    for (Scene* scene : {&m_Scenes.ActiveScene(), &m_Scenes.PersistentScene()})
        for (GameObject* root : scene->RootObjects())
            if (root->IsAlive()) DestroyNow(*root);
    m_InFrame = false;
    FreeDeadObjects(true);
    m_Systems.clear();
    // Then the run's own objects, newest first; systems may use them to their end.
    m_PerRun.Clear();
    // Runtimes started after this one fall back on the one before it, never on a freed one.
    for (Runtime* r = outer; r && r != this; r = r->m_PreviousCurrent)
        if (r->m_PreviousCurrent == this) r->m_PreviousCurrent = m_PreviousCurrent;
    MakeCurrent(outer == this ? m_PreviousCurrent : outer);
}

// A child joins its parent's scene, so one created under a persistent object lands in the
// persistent scene.
Scene& Runtime::SceneFor(GameObject* parent) { return parent ? parent->GetScene() : m_Scenes.TargetScene(); }

GameObject& Runtime::CreateGameObject(std::string name, GameObject* parent) {
    Scene& scene = SceneFor(parent);
    scene.m_Objects.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    GameObject& g = *scene.m_Objects.back();
    JoinedScene(g);
    if (parent) {
        g.m_Building = parent->m_Building;
        g.GetTransform().SetParent(parent, false);
    }
    return g;
}

GameObject& Runtime::CreateUnbuilt(std::string name, GameObject* parent) {
    GameObject& g = CreateGameObject(std::move(name), parent);
    g.m_Building = true;
    return g;
}

void Runtime::Activate(GameObject& root) {
    // Goes through the tree breadth first, the vector growing as it is read, and clears m_Building
    // everywhere before the handlers run. A component that an Awake then adds to an active object
    // in the tree is awoken by RegisterComponent.
    std::vector<GameObject*> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->m_Building = false;
        for (GameObject* c : tree[i]->GetTransform().Children()) tree.push_back(c);
    }
    // Active states may have been set while unbuilt: settle them before any handler runs.
    root.OnHierarchyChanged();
    ActivateTree(root);
}

void Runtime::ActivateTree(GameObject& g) {
    if (!g.IsAlive() || !g.ActiveInHierarchy()) return;
    const size_t count = g.m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *g.m_Components[i];
        if (!c.m_Awoken && !c.m_Dead) AwakenComponent(c);
    }
    auto children = g.GetTransform().Children();
    for (GameObject* child : children) ActivateTree(*child);
}

void Runtime::RegisterComponent(Component& c) {
    GameObject& g = c.GetGameObject();
    c.m_AttachOrder = ++m_OrderCounter;
    if (!g.IsAlive()) {
        c.m_Dead = true;  // added to a destroyed object: it never runs, and goes with the object
        return;
    }
    IndexComponent(c);
    if (!g.m_Building && g.ActiveInHierarchy()) AwakenComponent(c);
}

void Runtime::IndexComponent(Component& c) {
    auto [it, added] = m_BucketOfType.try_emplace(std::type_index(typeid(c)), m_TypeBuckets.size());
    if (added) m_TypeBuckets.push_back(std::make_unique<TypeBucket>());
    m_TypeBuckets[it->second]->members.push_back(&c);
}

void Runtime::ForgetUnbuilt(Scene& scene) {
    for (auto& o : scene.m_Objects)
        for (auto& c : o->m_Components) {
            const Component& component = *c;  // typeid of a plain reference: no call inside it
            auto& members = m_TypeBuckets[m_BucketOfType.at(std::type_index(typeid(component)))]->members;
            std::erase(members, c.get());
        }
}

void Runtime::AwakenComponent(Component& c) {
    c.m_Awoken = true;
    c.m_AwakeOrder = ++m_OrderCounter;
    m_Joining.push_back(&c);
    c.Awake();
    if (c.IsActiveAndEnabled()) SendEnable(c);
}

void Runtime::SendEnable(Component& c) {
    if (c.m_EnableSent || !c.IsActiveAndEnabled()) return;
    c.m_EnableSent = true;
    if (!c.m_Started && !c.m_StartQueued) {
        c.m_StartQueued = true;
        m_StartQueue.push_back(&c);
    }
    c.OnEnable();
}

void Runtime::SendDisable(Component& c) {
    if (!c.m_EnableSent) return;
    c.m_EnableSent = false;
    m_Routines.StopAll(c);
    c.OnDisable();
}

void Runtime::OnActiveChanged(GameObject& g, bool wasActive) {
    const size_t count = g.m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *g.m_Components[i];
        if (c.m_Dead) continue;
        if (!wasActive) {
            if (!c.m_Awoken) AwakenComponent(c);
            else SendEnable(c);
        } else {
            SendDisable(c);
        }
    }
}

void Runtime::RunStarts() {
    if (!m_Joining.empty()) {
        for (Component* c : m_Joining) {
            m_Behaviours.push_back(c);
            if (c->m_Phases & Component::kFixedUpdatePhase) m_FixedUpdaters.push_back(c);
            if (c->m_Phases & Component::kUpdatePhase) m_Updaters.push_back(c);
            if (c->m_Phases & Component::kLateUpdatePhase) m_LateUpdaters.push_back(c);
        }
        m_Joining.clear();
    }
    if (m_StartQueue.empty()) return;
    // Starts run in the order of the creation handlers. A component awoken before this pass and
    // enabled by an earlier Start in it still starts in it; one awoken by a Start waits a frame.
    const uint64_t awokenBefore = m_OrderCounter;
    auto byAwakening = [](const Component* a, const Component* b) { return a->m_AwakeOrder < b->m_AwakeOrder; };
    std::vector<Component*> batch;
    batch.swap(m_StartQueue);
    std::sort(batch.begin(), batch.end(), byAwakening);
    size_t seen = 0;  // of m_StartQueue, entries already sorted out
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        c->m_StartQueued = false;
        // Destroyed before its first frame (a duplicate removing itself in Awake): it never starts.
        if (c->m_Dead || c->m_DestroyQueued || c->GetGameObject().IsDestroying()) continue;
        if (!c->IsActiveAndEnabled() || c->m_Started) continue;  // queued again when next enabled
        StartNow(*c);
        for (; seen < m_StartQueue.size(); ++seen) {
            Component* late = m_StartQueue[seen];
            if (late->m_AwakeOrder > awokenBefore || late->m_AwakeOrder < c->m_AwakeOrder) continue;
            auto at = std::upper_bound(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end(), late, byAwakening);
            batch.insert(at, late);
            m_StartQueue[seen] = nullptr;
        }
    }
    std::erase(m_StartQueue, nullptr);
}

void Runtime::StartNow(Component& c) {
    c.m_Started = true;
    c.Start();
}

template <typename F>
void Runtime::ForEachBehaviour(const std::vector<Component*>& list, F&& f) {
    const size_t count = list.size();  // components that join now are updated next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->m_EnableSent && c->m_Started && !c->m_Dead) f(*c);
    }
}

void Runtime::FixedSteps() {
    const float fixed = m_Clock.FixedDeltaTime();
    m_FixedAccumulator += m_Clock.DeltaTime();
    int steps = 0;
    while (m_FixedAccumulator + 1e-7 >= fixed && steps < kMaxFixedStepsPerFrame) {
        m_Clock.SetFixedTime(m_Clock.FixedTime() + fixed);
        ForEachBehaviour(m_FixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : m_Systems) s->OnFixedStep(*this, fixed);
        m_FixedAccumulator -= fixed;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) m_FixedAccumulator = std::min<double>(m_FixedAccumulator, fixed);
}

void Runtime::Step() {
    Runtime* outer = g_Current.load(std::memory_order_relaxed);
    MakeCurrent(this);
    m_InFrame = true;
    m_Clock.BeginFrame(m_Config.frameDeltaTime);
    m_Scenes.ApplyPending();
    for (auto& s : m_Systems) s->OnBeginFrame(*this);
    RunStarts();
    FixedSteps();
    m_MainThread.Drain();
    for (auto& s : m_Systems) s->OnInput(*this);
    ForEachBehaviour(m_Updaters, [](Component& c) { c.Update(); });
    for (auto& s : m_Systems) s->OnUpdate(*this);
    m_Routines.RunFrame();
    for (auto& s : m_Systems) s->OnTweens(*this);
    ForEachBehaviour(m_LateUpdaters, [](Component& c) { c.LateUpdate(); });
    for (auto& s : m_Systems) s->OnLateUpdate(*this);
    m_Routines.RunEndOfFrame();
    m_InFrame = false;
    FlushDestroyQueue();
    for (auto& s : m_Systems) s->OnEndFrame(*this);
    if (m_Render) m_Render(*this);
    MakeCurrent(outer);
}

void Runtime::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !m_QuitRequested; ++i) Step();
}

void Runtime::RunSeconds(double gameSeconds) {
    // Measures unscaled time, so the game's time scale does not change the length of the run. The
    // margin keeps a tiny rounding shortfall from costing an extra frame.
    const double end = m_Clock.UnscaledTime() + gameSeconds - 1e-9;
    while (m_Clock.UnscaledTime() < end && !m_QuitRequested) Step();
}

void Runtime::Destroy(GameObject& object) {
    if (object.m_DestroyQueued || !object.IsAlive()) return;
    // Marks the whole tree but queues only its root, because DestroyNow reaches the children. The
    // objects stay alive, and handles to them keep resolving, until the flush.
    std::vector<GameObject*> tree{&object};
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->m_DestroyQueued = true;
        for (GameObject* c : tree[i]->GetTransform().Children()) tree.push_back(c);
    }
    m_DestroyQueue.push_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (component.m_DestroyQueued || component.m_Dead) return;
    component.m_DestroyQueued = true;
    m_ComponentDestroyQueue.push_back(&component);
}

void Runtime::DestroyImmediate(GameObject& object) {
    if (object.IsAlive()) DestroyNow(object);
}

void Runtime::FlushDestroyQueue() {
    // Destroy handlers may destroy more objects: those go in the same flush.
    while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty()) {
        std::vector<Component*> components;
        components.swap(m_ComponentDestroyQueue);
        for (Component* c : components)
            if (!c->m_Dead) {
                DestroyComponentNow(*c);
                if (c->GetGameObject().IsAlive()) m_ComponentsDied.push_back(c);
            }
        std::vector<GameObject*> objects;
        objects.swap(m_DestroyQueue);
        for (GameObject* g : objects)
            if (g->IsAlive()) DestroyNow(*g);
    }
    FreeDeadObjects();
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.m_Dead) return;
    SendDisable(c);
    if (c.m_Awoken) c.OnDestroy();
    m_Routines.StopAll(c);
    c.m_Dead = true;
    c.Kill();
    ++m_Corpses;
    if (c.m_Awoken) ++m_BehaviourCorpses;
}

void Runtime::DestroyNow(GameObject& g) {
    if (!g.IsAlive()) return;
    g.m_DestroyQueued = true;
    for (auto& s : m_Systems) s->OnObjectDestroying(*this, g);
    auto children = g.GetTransform().Children();
    for (GameObject* child : children) DestroyNow(*child);
    const size_t count = g.m_Components.size();
    for (size_t i = 0; i < count; ++i) DestroyComponentNow(*g.m_Components[i]);
    g.Kill();
    ++g.m_Scene->m_DeadCount;
    ++m_Corpses;
    m_Died.push_back(&g);
}

void Runtime::FreeDeadObjects(bool compact) {
    if (m_InFrame) return;  // a loop may still hold the dead: the flush frees them
    // Only the parents of the dead and the owners of lone dead components are touched here.
    for (GameObject* g : m_Died) {
        Transform& t = g->m_Transform;
        if (t.m_Parent && t.m_Parent->IsAlive()) std::erase(t.m_Parent->m_Transform.m_Children, g);
        for (GameObject* child : t.m_Children)
            if (child->IsAlive() && child->m_Transform.m_Parent == g) {
                child->m_Transform.m_Parent = nullptr;
                child->m_Transform.Changed();
            }
    }
    m_Died.clear();
    for (Component* c : m_ComponentsDied) {
        GameObject& owner = c->GetGameObject();
        if (!owner.IsAlive()) continue;  // it goes with its object
        auto it = std::find_if(owner.m_Components.begin(), owner.m_Components.end(),
                               [c](const std::unique_ptr<Component>& o) { return o.get() == c; });
        if (it == owner.m_Components.end()) continue;
        m_ComponentGraveyard.push_back(std::move(*it));
        owner.m_Components.erase(it);
    }
    m_ComponentsDied.clear();
    // A replaced scene is freed only once no list points into it.
    if (m_Scenes.HasRetired()) compact = true;
    // Compacting walks every list: done once the dead are an eighth of the living, it costs a
    // few visits per death however large the scene.
    constexpr size_t kMinCorpses = 64;
    if (compact || (m_Corpses >= kMinCorpses && m_Corpses * 8 >= m_Behaviours.size())) Compact();
}

void Runtime::Compact() {
    auto dead = [](Component* c) { return c->m_Dead; };
    for (auto* list : {&m_Behaviours, &m_FixedUpdaters, &m_Updaters, &m_LateUpdaters, &m_Joining, &m_StartQueue})
        std::erase_if(*list, dead);
    for (auto& bucket : m_TypeBuckets) std::erase_if(bucket->members, dead);
    for (Scene* scene : {&m_Scenes.ActiveScene(), &m_Scenes.PersistentScene()}) {
        if (scene->m_DeadCount == 0) continue;
        std::erase_if(scene->m_Objects, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
        scene->m_DeadCount = 0;
    }
    m_ComponentGraveyard.clear();
    m_Corpses = 0;
    m_BehaviourCorpses = 0;
    m_Scenes.FreeRetired();  // last: the lists above no longer point into them
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->GetTransform().Parent()) root = root->GetTransform().Parent();
    Scene& from = root->GetScene();
    Scene& to = m_Scenes.PersistentScene();
    if (&from == &to) return;
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* c : tree[i]->GetTransform().Children()) tree.push_back(c);
    for (GameObject* g : tree) {
        auto it = std::find_if(from.m_Objects.begin(), from.m_Objects.end(),
                               [g](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
        if (it == from.m_Objects.end()) continue;
        to.m_Objects.push_back(std::move(*it));
        from.m_Objects.erase(it);
        g->m_Scene = &to;
        JoinedScene(*g);
    }
}

void Runtime::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (const Scene* scene : {&m_Scenes.PersistentScene(), &m_Scenes.ActiveScene()}) {
        const size_t count = scene->m_Objects.size();
        // Objects the visitor adds to this scene during its pass are not visited. The second bound
        // covers a visitor that shrinks the list, as DontDestroyOnLoad can.
        for (size_t i = 0; i < count && i < scene->m_Objects.size(); ++i) {
            GameObject& g = *scene->m_Objects[i];
            if (g.IsAlive() && !g.m_Building) visit(g);
        }
    }
}

GameObject* Runtime::Find(std::string_view name) const {
    // The first match wins, so a persistent object hides one of the same name in the active scene.
    // An object marked by Destroy() can still be found until the flush.
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (!found && g.ActiveInHierarchy() && g.Name() == name) found = &g;
    });
    return found;
}

GameObject* Runtime::FindIncludingInactive(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (!found && g.Name() == name) found = &g;
    });
    return found;
}

const std::vector<size_t>& Runtime::BucketsMatching(std::type_index query, TypeTest test) const {
    TypeQuery& q = m_TypeQueries[query];
    for (; q.seen < m_TypeBuckets.size(); ++q.seen) q.untested.push_back(q.seen);
    // A bucket is judged by one of its live members; an empty one waits until it has some.
    std::erase_if(q.untested, [&](size_t b) {
        for (Component* c : m_TypeBuckets[b]->members)
            if (!c->m_Dead) {
                if (test(*c)) q.matches.push_back(b);
                return true;
            }
        return false;
    });
    return q.matches;
}

bool Runtime::Findable(const Component& c, bool includeInactive) const {
    if (c.m_Dead || !c.IsAlive()) return false;
    const GameObject& g = *c.m_GameObject;
    if (!g.IsAlive() || g.m_Building) return false;
    if (g.m_Scene != &m_Scenes.ActiveScene() && g.m_Scene != &m_Scenes.PersistentScene()) return false;
    return includeInactive || g.ActiveInHierarchy();
}

bool Runtime::FindsBefore(const Component& a, const Component& b) const {
    const GameObject& ga = *a.m_GameObject;
    const GameObject& gb = *b.m_GameObject;
    const bool pa = ga.m_Scene == &m_Scenes.PersistentScene();
    const bool pb = gb.m_Scene == &m_Scenes.PersistentScene();
    if (pa != pb) return pa;
    if (ga.m_SceneOrder != gb.m_SceneOrder) return ga.m_SceneOrder < gb.m_SceneOrder;
    return a.m_AttachOrder < b.m_AttachOrder;
}

Component* Runtime::FirstOfType(std::type_index query, TypeTest test, bool includeInactive) const {
    Component* best = nullptr;
    for (size_t b : BucketsMatching(query, test))
        for (Component* c : m_TypeBuckets[b]->members)
            if (Findable(*c, includeInactive) && (!best || FindsBefore(*c, *best))) best = c;
    return best;
}

void Runtime::AllOfType(std::type_index query, TypeTest test, bool includeInactive, std::vector<Component*>& out) const {
    for (size_t b : BucketsMatching(query, test))
        for (Component* c : m_TypeBuckets[b]->members)
            if (Findable(*c, includeInactive)) out.push_back(c);
    std::sort(out.begin(), out.end(), [this](const Component* a, const Component* b) { return FindsBefore(*a, *b); });
}

void Runtime::SetApplicationFocus(bool hasFocus) {
    // Loops over a copy, so changes to m_Behaviours cannot disturb the walk. Disabled components
    // are told as well; those still in m_Joining are not.
    for (Component* c : std::vector<Component*>(m_Behaviours))
        if (!c->m_Dead) c->OnApplicationFocus(hasFocus);
    OnFocusChanged.Invoke(hasFocus);
}

void Runtime::SetApplicationPause(bool paused) {
    for (Component* c : std::vector<Component*>(m_Behaviours))
        if (!c->m_Dead) c->OnApplicationPause(paused);
}

void Runtime::Quit() {
    if (m_QuitRequested) return;
    for (Component* c : std::vector<Component*>(m_Behaviours))
        if (!c->m_Dead) c->OnApplicationQuit();
    OnQuitting.Invoke();
    // Set last, so the quit handlers still see QuitRequested() as false. The run loops check it
    // between frames, so a frame in progress is completed.
    m_QuitRequested = true;
}

void Runtime::SendMessageToObject(std::string objectName, std::string method, std::string argument) {
    // The closure owns its strings because it runs after this call returns. The name is looked up
    // when the queue drains, so an object created in the meantime can still receive the message.
    m_MainThread.Post([this, objectName = std::move(objectName), method = std::move(method),
                       argument = std::move(argument)] {
        GameObject* target = Find(objectName);
        if (!target) {
            Log::Warning("message '{}' for object '{}': no such active object", method, objectName);
            return;
        }
        if (!target->SendMessage(method, argument))
            Log::Warning("message '{}' for object '{}': no component handles it", method, objectName);
    });
}

}  // namespace Engine
