#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Runtime;

// What a field reader needs from the loader: references by id, and where to put an error.
struct FieldContext {
    // Returns null for an unknown id; may be left empty when no references can be resolved.
    std::function<GameObject*(const std::string& id)> resolveObject;
    Runtime* runtime = nullptr;  // the loading runtime, for fields that name content (templates)
    // Codecs do not clear this on success, so it has meaning only after a Read that returned
    // false.
    std::string error;  // the reason, set by a codec that fails
};

// How a field type is read from a scene file. Specialise for new field types.
// Read returns false and sets ctx.error when the value has the wrong shape.
template <typename T, typename Enable = void>
struct FieldCodec {
    static constexpr const char* TypeName() { return "record"; }
    static bool Read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        try {
            // Needs a from_json for T. It writes straight into out, so members read before a throw
            // may already have changed.
            j.get_to(out);
            return true;
        } catch (const std::exception& e) {
            ctx.error = e.what();
            return false;
        }
    }
};

namespace Detail {
// Names what was found; a lone value is quoted too, so the message shows the typo.
inline bool Fail(FieldContext& ctx, const char* expected, const nlohmann::json& j) {
    ctx.error = std::string("expected ") + expected + ", found " + j.type_name();
    if (j.is_primitive() && !j.is_null()) ctx.error += " " + j.dump();
    return false;
}
// An integer that does not fit T is an error, not a silent wrap.
template <typename T>
bool ReadInteger(const nlohmann::json& j, T& out, FieldContext& ctx) {
    if (!j.is_number_integer()) return Fail(ctx, "an integer", j);
    bool fits;
    if (j.is_number_unsigned()) fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    else if constexpr (std::is_signed_v<T>)
        fits = j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
    else
        fits = j.get<int64_t>() >= 0 &&
               static_cast<uint64_t>(j.get<int64_t>()) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (!fits) {
        ctx.error = j.dump() + " is out of range for a" + (std::is_signed_v<T> ? " " : "n unsigned ") +
                    std::to_string(sizeof(T) * 8) + "-bit integer";
        return false;
    }
    out = j.get<T>();
    return true;
}
// A number beyond what T holds (or not finite) is an error, not an infinity.
template <typename T>
bool ReadNumber(const nlohmann::json& j, T& out, FieldContext& ctx) {
    if (!j.is_number()) return Fail(ctx, "a number", j);
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.error = j.dump() + " is out of range for a " + std::to_string(sizeof(T) * 8) + "-bit number";
        return false;
    }
    out = static_cast<T>(d);
    return true;
}
inline bool ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* names, FieldContext& ctx,
                       const char* expected) {
    if (j.is_array() && j.size() == n) {
        for (size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) return Fail(ctx, expected, j);
            if (!ReadNumber(j[i], out[i], ctx)) return false;
        }
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            std::string key(1, names[i]);
            if (!j.contains(key) || !j[key].is_number()) return Fail(ctx, expected, j);
            if (!ReadNumber(j[key], out[i], ctx)) return false;
        }
        return true;
    }
    return Fail(ctx, expected, j);
}
}  // namespace Detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* TypeName() { return "bool"; }
    static bool Read(const nlohmann::json& j, bool& out, FieldContext& ctx) {
        if (!j.is_boolean()) return Detail::Fail(ctx, "a boolean", j);
        out = j.get<bool>();
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* TypeName() { return "integer"; }
    static bool Read(const nlohmann::json& j, T& out, FieldContext& ctx) { return Detail::ReadInteger(j, out, ctx); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* TypeName() { return "number"; }
    static bool Read(const nlohmann::json& j, T& out, FieldContext& ctx) { return Detail::ReadNumber(j, out, ctx); }
};

// Enumerations are stored as their integer value.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* TypeName() { return "enumeration"; }
    static bool Read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        if (!j.is_number_integer()) return Detail::Fail(ctx, "an integer (enumeration value)", j);
        std::underlying_type_t<T> value{};
        if (!Detail::ReadInteger(j, value, ctx)) return false;
        out = static_cast<T>(value);
        return true;
    }
};

// An enumeration written by member name ("DYE") or by value (1); anything else is an error that
// names the value and lists the members.
template <typename E, size_t N>
bool ReadNamedEnum(const nlohmann::json& j, E& out, const EnumNames<E, N>& names, FieldContext& ctx) {
    std::optional<E> found;
    if (j.is_string()) found = names.Parse(j.get_ref<const std::string&>());
    else if (j.is_number_integer() && !j.is_number_unsigned()) found = names.FromValue(j.get<int64_t>());
    else if (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        found = names.FromValue(j.get<int64_t>());
    if (!found) {
        ctx.error = "names no " + std::string(names.Noun()) + " (" + names.List() + "): " + j.dump();
        return false;
    }
    out = *found;
    return true;
}

// The codec of an enumeration that has a name table:
//   template <> struct Engine::FieldCodec<ServiceType> : Engine::NamedEnumCodec<kServiceTypeNames> {};
template <const auto& Names>
struct NamedEnumCodec {
    using Enum = typename std::remove_cvref_t<decltype(Names)>::Enum;
    static constexpr const char* TypeName() { return Names.Noun().data(); }
    static bool Read(const nlohmann::json& j, Enum& out, FieldContext& ctx) { return ReadNamedEnum(j, out, Names, ctx); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* TypeName() { return "string"; }
    static bool Read(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
        if (!j.is_string()) return Detail::Fail(ctx, "a string", j);
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static constexpr const char* TypeName() { return "vector2"; }
    static bool Read(const nlohmann::json& j, Vector2& out, FieldContext& ctx) {
        return Detail::ReadFloats(j, &out.x, 2, "xy", ctx, "[x, y]");
    }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr const char* TypeName() { return "vector3"; }
    static bool Read(const nlohmann::json& j, Vector3& out, FieldContext& ctx) {
        return Detail::ReadFloats(j, &out.x, 3, "xyz", ctx, "[x, y, z]");
    }
};

// Rotations are Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quaternion> {
    static constexpr const char* TypeName() { return "rotation"; }
    static bool Read(const nlohmann::json& j, Quaternion& out, FieldContext& ctx) {
        Vector3 e;
        // Read into a local, so a failure leaves the old rotation in place.
        if (!Detail::ReadFloats(j, &e.x, 3, "xyz", ctx, "Euler angles [x, y, z]")) return false;
        out = Quaternion::Euler(e);
        return true;
    }
};

// Colours are [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static constexpr const char* TypeName() { return "colour"; }
    static bool Read(const nlohmann::json& j, Color& out, FieldContext& ctx);
};

// A reference to another object of the same file, written {"ref": "id"}; null is none.
template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* TypeName() { return "object reference"; }
    static bool Read(const nlohmann::json& j, Ref<GameObject>& out, FieldContext& ctx);
};

template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static constexpr const char* TypeName() { return "component reference"; }
    static bool Read(const nlohmann::json& j, Ref<T>& out, FieldContext& ctx) {
        Ref<GameObject> object;
        if (!FieldCodec<Ref<GameObject>>::Read(j, object, ctx)) return false;
        if (!object) {
            out = nullptr;
            return true;
        }
        T* component = FindComponent(*object);
        if (!component) {
            ctx.error = "the referenced object '" + j["ref"].get<std::string>() + "' has no such component";
            return false;
        }
        out = Engine::RefTo(component);
        return true;
    }

private:
    // Only declared here, because GameObject is still an incomplete type at this point.
    static T* FindComponent(GameObject& object);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* TypeName() { return "list"; }
    static bool Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) return Detail::Fail(ctx, "a list", j);
        // Built aside so that out keeps its old items if one fails. T must be
        // default-constructible.
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], items[i], ctx)) {
                // Prefixes add up in nested lists: a string as the third number of the first inner
                // list gives "item 0: item 2: expected a number, found string".
                ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
};

}  // namespace Engine

#include "engine/core/GameObject.h"

// Defined after the GameObject.h include because GetComponent needs the full class.
template <typename T>
T* Engine::FieldCodec<Engine::Ref<T>, std::enable_if_t<!std::is_same_v<T, Engine::GameObject>>>::FindComponent(
    GameObject& object) {
    return object.GetComponent<T>();
}
