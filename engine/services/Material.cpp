/*
 * Stores a material's colours, textures and floats in three separate maps and raises the revision
 * on each set. The setters go through Put and the getters through Get, which reports an absent
 * property as an empty optional.
 */
#include "engine/services/Material.h"

namespace Engine {

namespace {
template <typename Map, typename V>
void Put(Map& map, std::string_view key, V&& value) {
    // The maps compare string views directly, so overwriting a property builds no key string; only
    // a new one does.
    if (auto it = map.find(key); it != map.end()) it->second = std::forward<V>(value);
    else map.emplace(std::string(key), std::forward<V>(value));
}
template <typename Map>
auto Get(const Map& map, std::string_view key) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    // Hands out a copy, so changing the result does not touch the material.
    return it->second;
}
}  // namespace

void Material::SetColor(std::string_view property, Color value) {
    Put(m_Colors, property, value);
    // Setting the same value again also counts as a change.
    ++m_Revision;
}

void Material::SetTexture(std::string_view property, std::string_view textureName) {
    Put(m_Textures, property, std::string(textureName));
    ++m_Revision;
}

void Material::SetFloat(std::string_view property, float value) {
    Put(m_Floats, property, value);
    ++m_Revision;
}

std::optional<Color> Material::GetColor(std::string_view property) const { return Get(m_Colors, property); }
std::optional<std::string> Material::GetTexture(std::string_view property) const { return Get(m_Textures, property); }
std::optional<float> Material::GetFloat(std::string_view property) const { return Get(m_Floats, property); }

bool Material::HasProperty(std::string_view property) const {
    return m_Colors.contains(property) || m_Textures.contains(property) || m_Floats.contains(property);
}

}  // namespace Engine
