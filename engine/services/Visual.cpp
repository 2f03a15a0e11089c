/*
 * Reads a visual shape from JSON by comparing the value with a table of names and enum values.
 */
#include "engine/services/Visual.h"

#include <array>
#include <string>
#include <utility>

bool Engine::FieldCodec<Engine::Visual::Shape>::Read(const nlohmann::json& j, Engine::Visual::Shape& out,
                                                      FieldContext& ctx) {
    using Shape = Engine::Visual::Shape;
    // A new shape needs an entry here, a larger array size and its name in the error text below.
    static constexpr std::array<std::pair<const char*, Shape>, 7> kNames{{{"Box", Shape::Box},
                                                                          {"Sphere", Shape::Sphere},
                                                                          {"Cylinder", Shape::Cylinder},
                                                                          {"Capsule", Shape::Capsule},
                                                                          {"Quad", Shape::Quad},
                                                                          {"Cone", Shape::Cone},
                                                                          {"Mesh", Shape::Mesh}}};
    for (const auto& [name, shape] : kNames) {
        // The type is tested before get, which throws on a mismatch. "Cone" and 5 both give
        // Shape::Cone, while "cone" and 5.0 match nothing and end in the error, with `out` left as
        // it was.
        const bool byName = j.is_string() && j.get<std::string>() == name;
        const bool byValue = j.is_number_integer() && j.get<int64_t>() == static_cast<int64_t>(shape);
        if (byName || byValue) {
            out = shape;
            return true;
        }
    }
    ctx.error = "names no shape (Box, Sphere, Cylinder, Capsule, Quad, Cone, Mesh): " + j.dump();
    return false;
}
