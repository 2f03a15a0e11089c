/*
 * Looks up shared materials by name. References handed out stay valid as more are added, because
 * std::map does not move its elements.
 */
#include "engine/services/MaterialLibrary.h"

namespace Engine {

Material& MaterialLibrary::GetMaterial(std::string_view name) {
    auto it = m_Materials.find(name);
    if (it == m_Materials.end()) it = m_Materials.emplace(std::string(name), Material(std::string(name))).first;
    return it->second;
}

const Material* MaterialLibrary::FindMaterial(std::string_view name) const {
    auto it = m_Materials.find(name);
    return it == m_Materials.end() ? nullptr : &it->second;
}

}  // namespace Engine
