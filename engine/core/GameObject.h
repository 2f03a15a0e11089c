#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

class Runtime;
class Scene;

// A scene object: a name, a layer, an active flag, a transform and its components.
// Its scene owns it; everyone else holds a Ref<GameObject>.
class GameObject final : public Object {
public:
    GameObject(Runtime& runtime, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    // Enable/disable handlers run for every component whose effective state changes.
    void SetActive(bool active);

    Runtime& GetRuntime() const { return *m_Runtime; }
    Scene& GetScene() const { return *m_Scene; }
    bool IsPersistent() const;
    // Marked for destruction (it still runs until the end of the frame).
    bool IsDestroying() const { return m_DestroyQueued; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->m_Phases = Component::PhasesOf<T>();
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    // Adds an already constructed component (used by the scene loader's registry).
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || m_ActiveInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : m_Transform.Children())
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || m_ActiveInHierarchy)
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : m_Transform.Children()) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_Transform.Parent())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // Calls the handler registered under `method` on every component that has one.
    // Returns whether any component handled it.
    bool SendMessage(const std::string& method, const std::string& argument = {});

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneManager;
    void OnHierarchyChanged();
    void RefreshActiveInHierarchy(bool parentActive);

    Runtime* m_Runtime;
    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Building = false;  // created by a loader: no handlers until the whole tree is built
    bool m_DestroyQueued = false;
    uint64_t m_SceneOrder = 0;  // when it joined its scene's list: look-ups by type keep that order
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace Engine
