#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/core/System.h"
#include "engine/services/Material.h"

namespace Engine {

// The run's shared materials by name, and the scene's fog colour and ambient light. Changing a
// shared material changes every object drawn with it. Main thread only.
class MaterialLibrary : public System {
public:
    // The material of that name, made (with no properties) on first use.
    Material& GetMaterial(std::string_view name);
    const Material* FindMaterial(std::string_view name) const;
    const std::map<std::string, Material, std::less<>>& Materials() const { return m_Materials; }

    Color FogColor() const { return m_FogColor; }
    void SetFogColor(Color color) { m_FogColor = color; }
    Color AmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(Color color) { m_AmbientLight = color; }

private:
    std::map<std::string, Material, std::less<>> m_Materials;
    Color m_FogColor = Color(0.5f, 0.5f, 0.5f, 1.f);
    Color m_AmbientLight = Color(0.2f, 0.2f, 0.2f, 1.f);
};

}  // namespace Engine
