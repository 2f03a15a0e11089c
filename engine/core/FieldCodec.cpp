/*
 * Reads the two field types whose parsing is kept out of the header: colours and references to
 * scene objects. Both readers assign the output just before returning true, so a failed read
 * leaves the old value in place and a reason in ctx.error. Component references also pass through
 * the object reader before looking up their component.
 */
#include "engine/core/FieldCodec.h"

#include <cstdlib>

namespace Engine {

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, FieldContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            // Parsing stops at the first character that isn't a hex digit, so "#12345G" ends early
            // and falls through to the error.
            if (end && *end == '\0') {
                // Six digits get an opaque alpha byte: "#FF8000" becomes 0xFF8000FF, which splits
                // into FF, 80, 00, FF.
                if (s.size() == 7) v = (v << 8) | 0xFF;
                out = Color::FromBytes(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                       static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
                return true;
            }
        }
        ctx.error = "expected a colour \"#RRGGBB\", found \"" + s + "\"";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha stays 1 when the array has three items.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return Detail::Fail(ctx, "a colour [r, g, b, a]", j);
            if (!Detail::ReadNumber(j[i], c[i], ctx)) return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return Detail::Fail(ctx, "a colour [r, g, b, a] or \"#RRGGBB\"", j);
}

bool FieldCodec<Ref<GameObject>>::Read(const nlohmann::json& j, Ref<GameObject>& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    // The key is checked first because operator[] on a const JSON object must not be given a
    // missing key.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return Detail::Fail(ctx, "a reference {\"ref\": \"id\"}", j);
    std::string id = j["ref"].get<std::string>();
    // Without a resolver, any id is reported as dangling instead of calling an empty function,
    // which would throw.
    GameObject* target = ctx.resolveObject ? ctx.resolveObject(id) : nullptr;
    if (!target) {
        ctx.error = "dangling reference to id '" + id + "'";
        return false;
    }
    out = Engine::RefTo(target);
    return true;
}

}  // namespace Engine
