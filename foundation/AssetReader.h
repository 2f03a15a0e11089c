#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

template <typename E>
struct EnumName {
    const char* name;
    E value;
};

// Reads one object of a configuration asset (a content JSON file). Absent fields keep their
// defaults; an unknown field or a value of the wrong shape is an error that names the file and
// the entry (`where`, e.g. "config/GameConstant.json, InteractableDB[2]"), left in ctx.error.
class AssetReader {
public:
    AssetReader(const nlohmann::json& object, std::string where, Engine::FieldContext& ctx)
        : m_Object(object), m_Where(std::move(where)), m_Ctx(ctx) {}

    const std::string& Where() const { return m_Where; }
    Engine::FieldContext& Context() const { return m_Ctx; }
    // False unless the entry is an object whose keys are all among `known`.
    bool Expect(std::initializer_list<std::string_view> known);
    const nlohmann::json* Find(std::string_view key) const;
    // Always false, so a reader can `return Fail(...)`.
    bool Fail(const std::string& message) const;

    // A field read as the scene loader reads it (numbers, texts, colours, vectors, templates).
    template <typename T>
    bool Read(std::string_view key, T& out) {
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        if (Engine::FieldCodec<T>::Read(*value, out, m_Ctx)) return true;
        return Fail("field \"" + std::string(key) + "\": " + m_Ctx.error);
    }
    // An enumeration written by member name or by value; anything else names no member.
    template <typename E, size_t N>
    bool ReadEnum(std::string_view key, E& out, const std::array<EnumName<E>, N>& names) {
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        for (const auto& n : names) {
            const bool byValue = value->is_number_integer() && value->get<int64_t>() == static_cast<int64_t>(n.value);
            if (byValue || (value->is_string() && value->get<std::string>() == n.name)) {
                out = n.value;
                return true;
            }
        }
        return Fail("field \"" + std::string(key) + "\" names no member: " + value->dump());
    }
    // Calls read(item, where) for each item of a list field; where is "<this>, Key[i]".
    template <typename F>
    bool ReadList(std::string_view key, F&& read) {
        const nlohmann::json* value = Find(key);
        if (!value) return true;
        if (!value->is_array()) return Fail("field \"" + std::string(key) + "\" must be a list");
        for (size_t i = 0; i < value->size(); ++i)
            if (!read((*value)[i], m_Where + ", " + std::string(key) + "[" + std::to_string(i) + "]")) return false;
        return true;
    }

    // A field that names a content file ("palettes/Rose", ".json" optional) or holds the asset
    // inline: its tree and its source, the relative file name or `inlineSource`.
    static bool Open(const nlohmann::json& j, Engine::FieldContext& ctx, std::string_view what,
                     const std::string& inlineSource, nlohmann::json& tree, std::string& source);
    // Parses <content>/<path>; `source` becomes the relative file name read.
    static std::optional<nlohmann::json> LoadContent(Engine::FieldContext& ctx, std::string_view path,
                                                     std::string& source);

private:
    const nlohmann::json& m_Object;
    std::string m_Where;
    Engine::FieldContext& m_Ctx;
};

}  // namespace Tarvo::Tech
