/*
 * Runs the game frame by frame and controls the life of its objects. A component attached to an
 * active, built object is awoken at once and waits in m_Joining and m_StartQueue. The next
 * RunStarts moves it to m_Behaviours, the list the update loops read, and starts it if it is
 * enabled. Destruction has two steps: handlers run and the object is marked dead, then
 * FreeDeadObjects clears the raw pointer lists and releases the memory. That second step is held
 * back while m_InFrame is set, so loops can keep indexes and pointers across handlers.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Engine {

namespace {
Runtime* g_Current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;  // a slow frame must not spiral into more work
}  // namespace

Runtime* Runtime::Current() { return g_Current; }

Runtime::Runtime(RuntimeConfig config)
    : m_Config(std::move(config)),
      m_Clock(m_Config.startUtc.value_or(std::chrono::system_clock::now())),
      m_Random(m_Config.seed),
      m_Routines(m_Clock),
      m_Scenes(*this) {
    m_Clock.SetFixedDeltaTime(m_Config.fixedDeltaTime);
    m_Scenes.SetBuildList(m_Config.buildList);
    // Each runtime puts back the one it replaced, so overlapping runtimes must be destroyed in
    // reverse order of creation.
    m_PreviousCurrent = g_Current;
    g_Current = this;
}

Runtime::~Runtime() {
    // Components see their disable and destroy handlers while every system still exists.
    for (Scene* scene : {&m_Scenes.ActiveScene(), &m_Scenes.PersistentScene()})
        for (GameObject* root : scene->RootObjects())
            if (root->IsAlive()) DestroyNow(*root);
    FreeDeadObjects();
    m_Systems.clear();
    g_Current = m_PreviousCurrent;
}

// A child joins its parent's scene, so one created under a persistent object lands in the
// persistent scene.
Scene& Runtime::SceneFor(GameObject* parent) { return parent ? parent->GetScene() : m_Scenes.TargetScene(); }

GameObject& Runtime::CreateGameObject(std::string name, GameObject* parent) {
    Scene& scene = SceneFor(parent);
    scene.m_Objects.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    GameObject& g = *scene.m_Objects.back();
    if (parent) {
        // A child of an unbuilt object is unbuilt too, so its components wait for the same
        // Activate().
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
    // Otherwise it awakens later, through Activate() or OnActiveChanged.
    if (!g.m_Building && g.ActiveInHierarchy()) AwakenComponent(c);
}

void Runtime::AwakenComponent(Component& c) {
    // Set before Awake runs, so a handler that switches the object off and on cannot awaken it
    // twice. Queueing first also puts it ahead of components that its own Awake adds.
    c.m_Awoken = true;
    m_Joining.push_back(&c);
    m_StartQueue.push_back(&c);
    c.Awake();
    if (c.IsActiveAndEnabled()) SendEnable(c);
}

void Runtime::SendEnable(Component& c) {
    // m_EnableSent makes OnEnable and OnDisable alternate: a component that never got OnEnable
    // gets no OnDisable.
    if (c.m_EnableSent || !c.IsActiveAndEnabled()) return;
    c.m_EnableSent = true;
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
        // Joining happens outside the update loops. An enabled component awoken in frame 5's
        // Update gets its Start and first Update in frame 6.
        m_Behaviours.insert(m_Behaviours.end(), m_Joining.begin(), m_Joining.end());
        m_Joining.clear();
    }
    if (m_StartQueue.empty()) return;
    // Swapped out first, because Start handlers may awaken more components. Those wait in
    // m_StartQueue for the next frame, along with the disabled ones put back below.
    std::vector<Component*> queue;
    queue.swap(m_StartQueue);
    for (Component* c : queue) {
        // Destroyed before its first frame (a duplicate removing itself in Awake): it never starts.
        if (c->m_Dead || c->m_DestroyQueued || c->GetGameObject().IsDestroying()) continue;
        if (!c->IsActiveAndEnabled()) {
            m_StartQueue.push_back(c);  // starts once it is enabled
            continue;
        }
        c->m_Started = true;
        c->Start();
    }
}

// The flags are read at each turn, so a component disabled or destroyed by an earlier one in the
// same pass is skipped.
template <typename F>
void Runtime::ForEachBehaviour(F&& f) {
    const size_t count = m_Behaviours.size();  // components that join now are updated next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_Behaviours[i];
        if (c->m_EnableSent && c->m_Started && !c->m_Dead) f(*c);
    }
}

void Runtime::FixedSteps() {
    const float fixed = m_Clock.FixedDeltaTime();
    // Time left over carries into the next frame: with a step of 0.02 and a delta of 0.05, two
    // steps run and 0.01 stays.
    m_FixedAccumulator += m_Clock.DeltaTime();
    int steps = 0;
    // The tolerance lets a step run when rounding leaves the sum just short of it.
    while (m_FixedAccumulator + 1e-7 >= fixed && steps < kMaxFixedStepsPerFrame) {
        m_Clock.SetFixedTime(m_Clock.FixedTime() + fixed);
        ForEachBehaviour([](Component& c) { c.FixedUpdate(); });
        for (auto& s : m_Systems) s->OnFixedStep(*this, fixed);
        m_FixedAccumulator -= fixed;
        ++steps;
    }
    // Drops the backlog of a slow frame. With a step of 0.02 and 0.5 accumulated, 8 steps use
    // 0.16, and the remaining 0.34 is cut to 0.02, one step's worth.
    if (steps == kMaxFixedStepsPerFrame) m_FixedAccumulator = std::min<double>(m_FixedAccumulator, fixed);
}

void Runtime::Step() {
    // Put back at the end, so one runtime can be stepped from inside another's frame.
    Runtime* outer = g_Current;
    g_Current = this;
    m_InFrame = true;
    m_Clock.BeginFrame(m_Config.frameDeltaTime);
    m_Scenes.ApplyPending();
    for (auto& s : m_Systems) s->OnBeginFrame(*this);
    RunStarts();
    FixedSteps();
    // Posted work runs before the input phase and Update, which see its effects in the same frame.
    m_MainThread.Drain();
    for (auto& s : m_Systems) s->OnInput(*this);
    ForEachBehaviour([](Component& c) { c.Update(); });
    for (auto& s : m_Systems) s->OnUpdate(*this);
    m_Routines.RunFrame();
    for (auto& s : m_Systems) s->OnTweens(*this);
    ForEachBehaviour([](Component& c) { c.LateUpdate(); });
    for (auto& s : m_Systems) s->OnLateUpdate(*this);
    m_Routines.RunEndOfFrame();
    // Must be cleared before the flush, or FreeDeadObjects would return without freeing.
    m_InFrame = false;
    FlushDestroyQueue();
    for (auto& s : m_Systems) s->OnEndFrame(*this);
    if (m_Render) m_Render(*this);
    g_Current = outer;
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
        // Swapped out so that handlers can fill the member queue for another round while this
        // batch is read.
        std::vector<Component*> components;
        components.swap(m_ComponentDestroyQueue);
        for (Component* c : components)
            if (!c->m_Dead) DestroyComponentNow(*c);
        std::vector<GameObject*> objects;
        objects.swap(m_DestroyQueue);
        // A child may have been queued before its parent, so an object can already be dead when
        // its turn comes.
        for (GameObject* g : objects)
            if (g->IsAlive()) DestroyNow(*g);
    }
    FreeDeadObjects();
}

// Handlers run before Kill, so handles to the component still resolve inside OnDisable and
// OnDestroy. OnDestroy goes only to a component that had its Awake.
void Runtime::DestroyComponentNow(Component& c) {
    if (c.m_Dead) return;
    SendDisable(c);
    if (c.m_Awoken) c.OnDestroy();
    // Stops routines that OnDisable or OnDestroy started, as the scheduler keeps a raw pointer to
    // their owner.
    m_Routines.StopAll(c);
    c.m_Dead = true;
    c.Kill();
    m_BehavioursDirty = true;
}

void Runtime::DestroyNow(GameObject& g) {
    if (!g.IsAlive()) return;
    g.m_DestroyQueued = true;
    // Systems hear of the object before its children and components are torn down. Children then
    // go before the object's own components.
    for (auto& s : m_Systems) s->OnObjectDestroying(*this, g);
    auto children = g.GetTransform().Children();
    for (GameObject* child : children) DestroyNow(*child);
    const size_t count = g.m_Components.size();
    for (size_t i = 0; i < count; ++i) DestroyComponentNow(*g.m_Components[i]);
    g.Kill();
    // Set here too, since an object without components also needs the sweep.
    m_BehavioursDirty = true;
}

void Runtime::FreeDeadObjects() {
    if (m_InFrame) return;  // a loop may still hold the dead: the flush frees them
    // Nothing has died since the last sweep, so only retired scenes are left to free.
    if (!m_BehavioursDirty) {
        m_Scenes.FreeRetired();
        return;
    }
    m_BehavioursDirty = false;
    auto dead = [](Component* c) { return c->m_Dead; };
    // The test reads m_Dead through raw pointers, so these lists are cleaned while the components
    // still exist.
    std::erase_if(m_Behaviours, dead);
    std::erase_if(m_Joining, dead);
    std::erase_if(m_StartQueue, dead);
    for (Scene* scene : {&m_Scenes.ActiveScene(), &m_Scenes.PersistentScene()}) {
        // Unlink the dead from the living before freeing them.
        for (auto& o : scene->m_Objects) {
            if (!o->IsAlive()) continue;
            std::erase_if(o->m_Transform.m_Children, [](GameObject* c) { return !c->IsAlive(); });
            // A living object can sit under a dead parent, for example when a destroy handler
            // attached it late. It becomes a root.
            if (o->m_Transform.m_Parent && !o->m_Transform.m_Parent->IsAlive()) {
                o->m_Transform.m_Parent = nullptr;
                o->m_Transform.Changed();
            }
            std::erase_if(o->m_Components, [](const std::unique_ptr<Component>& c) { return c->m_Dead; });
        }
        std::erase_if(scene->m_Objects, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
    }
    m_Scenes.FreeRetired();  // last: the lists above no longer point into them
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    // Climbs to the root, so the whole tree moves even when a child is passed.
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
        // Only the owning pointer changes lists. The object keeps its address, so handles and
        // parent links stay valid.
        to.m_Objects.push_back(std::move(*it));
        from.m_Objects.erase(it);
        g->m_Scene = &to;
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
