/*
 * Looks a model up by name and, on a miss, loads it and stores the result, null included, for
 * later calls.
 */
#include "engine/services/MeshLibrary.h"

namespace Engine {

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view name) {
    auto it = m_Meshes.find(name);
    if (it == m_Meshes.end()) {
        auto mesh = m_Resources.LoadMesh(name);
        it = m_Meshes.emplace(std::string(name), mesh ? std::make_shared<const Mesh>(std::move(*mesh)) : nullptr).first;
    }
    return it->second;
}

}  // namespace Engine
