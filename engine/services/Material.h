#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"

namespace Engine {

// A shared surface description: named colour, texture and float properties ("_Color",
// "_MainTex", "_Glossiness"). The front-end draws with it; game code only sets properties.
class Material {
public:
    explicit Material(std::string name = {}) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }

    void SetColor(std::string_view property, Color value);
    void SetTexture(std::string_view property, std::string_view textureName);
    void SetFloat(std::string_view property, float value);

    std::optional<Color> GetColor(std::string_view property) const;
    std::optional<std::string> GetTexture(std::string_view property) const;
    std::optional<float> GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    const std::map<std::string, Color, std::less<>>& Colors() const { return m_Colors; }
    const std::map<std::string, std::string, std::less<>>& Textures() const { return m_Textures; }
    const std::map<std::string, float, std::less<>>& Floats() const { return m_Floats; }

    // Bumped by every change, so a reader can tell that it must refresh.
    uint64_t Revision() const { return m_Revision; }

private:
    std::string m_Name;
    std::map<std::string, Color, std::less<>> m_Colors;
    std::map<std::string, std::string, std::less<>> m_Textures;
    std::map<std::string, float, std::less<>> m_Floats;
    uint64_t m_Revision = 0;
};

}  // namespace Engine
