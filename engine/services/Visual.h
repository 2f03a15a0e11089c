#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace Engine {

// What the front-end draws for an object: a simple solid or a model in its object's space. Game
// code may change the colour (a dye, a palette) and toggles visibility by activating the object.
class Visual : public Component {
public:
    enum class Shape : int32_t { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Quad = 4, Cone = 5, Mesh = 6 };

    Shape m_Shape = Shape::Box;
    // Full extents before the object's scale; for a mesh, its scale (1, 1, 1 = as authored).
    Vector3 m_Size{1, 1, 1};
    Vector3 m_Center{0, 0, 0};  // offset from the object's position, in its space
    // A mesh's vertex colours are multiplied by it (white = as authored).
    Color m_Color{1, 1, 1, 1};
    // The model a Mesh shape draws, by resource name ("Models/Chair"); a box of m_Size standing
    // on the object when it cannot be loaded.
    std::string m_Mesh;
    // A material of the MaterialLibrary whose "_Color" is used instead of m_Color when set.
    std::string m_Material;
    // A hint for the front-end ("floor", "wall", "hair", "item", ...); free text.
    std::string m_Role;
};

}  // namespace Engine

// Shapes are written by name ("Box", "Cylinder") or by value.
template <>
struct Engine::FieldCodec<Engine::Visual::Shape> {
    static constexpr const char* TypeName() { return "visual shape"; }
    static bool Read(const nlohmann::json& j, Engine::Visual::Shape& out, FieldContext& ctx);
};
