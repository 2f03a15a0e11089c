/*
 * Owns an object's components and keeps its active state in step with the tree.
 * m_ActiveInHierarchy caches whether the object and its ancestors are all active; SetActive and
 * OnHierarchyChanged recompute it from the parent and pass it down.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace Engine {

GameObject::GameObject(Runtime& runtime, Scene& scene, std::string name)
    : m_Runtime(&runtime), m_Scene(&scene), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject() {
    Kill();
    // Makes IsActiveAndEnabled false for the components before they are destroyed.
    for (auto& c : m_Components) c->m_Dead = true;
}

bool GameObject::IsPersistent() const { return m_Scene == &m_Runtime->Scenes().PersistentScene(); }

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before registering, since the component reaches its runtime through its owner.
    c.m_GameObject = this;
    m_Components.push_back(std::move(component));
    m_Runtime->RegisterComponent(c);
    return c;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    GameObject* parent = m_Transform.Parent();
    RefreshActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool was = m_ActiveInHierarchy;
    m_ActiveInHierarchy = m_ActiveSelf && parentActive;
    // While building, the flag is updated without telling the runtime.
    if (was != m_ActiveInHierarchy && !m_Building && IsAlive()) m_Runtime->OnActiveChanged(*this, was);
    auto children = m_Transform.Children();  // a handler may re-parent
    for (GameObject* child : children) child->RefreshActiveInHierarchy(m_ActiveInHierarchy);
}

void GameObject::OnHierarchyChanged() {
    GameObject* parent = m_Transform.Parent();
    RefreshActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true);
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
    bool handled = false;
    // Components added by a handler do not get this message.
    const size_t count = m_Components.size();
    for (size_t i = 0; i < count; ++i)
        if (m_Components[i]->IsAlive()) handled |= m_Components[i]->HandleMessage(method, argument);
    return handled;
}

}  // namespace Engine
