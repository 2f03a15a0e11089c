/*
 * Finds a scene's living parentless objects, and destroys the scene where GameObject is a complete
 * type.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : m_Objects)
        if (o->IsAlive() && !o->GetTransform().Parent()) roots.push_back(o.get());
    return roots;
}

}  // namespace Engine
