/*
 * Maps a type name to a factory and a list of field readers, so a component can be built and
 * filled from JSON by code that doesn't know its C++ type. Register stores an entry and returns a
 * Builder whose chained calls append readers to it. Afterwards Find gives the entry, create makes
 * an instance, and FindField gives the reader that fills one field. Readers cast without a check,
 * so pass them instances of their own entry's type.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace Engine {

// Component types by name, with the fields a scene file may set, so that a scene file can name
// any registered component:  registry.Register<Chair>("Chair").Field("m_ServiceTime", &Chair::m_ServiceTime);
class ComponentRegistry {
public:
    struct FieldInfo {
        std::string name;
        std::string typeName;
        std::function<bool(Component&, const nlohmann::json&, FieldContext&)> read;
    };
    struct TypeInfo {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::vector<FieldInfo> fields;
        // The pointer goes into the fields vector, so adding another field may invalidate it. With
        // duplicate names the first one added wins.
        const FieldInfo* FindField(std::string_view field) const {
            for (auto& f : fields)
                if (f.name == field) return &f;
            return nullptr;
        }
    };

    template <typename T>
    class Builder {
    public:
        explicit Builder(TypeInfo& info) : m_Info(info) {}
        template <typename V>
        Builder& Field(std::string name, V T::*member) {
            m_Info.fields.push_back({std::move(name), FieldCodec<V>::TypeName(),
                                     [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                         return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
                                     }});
            return *this;
        }
        // A field read through a setter, for values that need work when they change.
        template <typename V>
        Builder& Property(std::string name, std::function<void(T&, V)> setter) {
            // V cannot be deduced from a lambda, so callers passing one spell it out, as in
            // Property<float>(...).
            m_Info.fields.push_back({std::move(name), FieldCodec<V>::TypeName(),
                                     [setter](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                         V value{};
                                         // A failed read returns before the setter, leaving the
                                         // component untouched and the reason in ctx.error.
                                         if (!FieldCodec<V>::Read(j, value, ctx)) return false;
                                         setter(static_cast<T&>(c), std::move(value));
                                         return true;
                                     }});
            return *this;
        }

    private:
        TypeInfo& m_Info;
    };

    template <typename T>
    Builder<T> Register(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = []() -> std::unique_ptr<Component> {
            auto component = std::make_unique<T>();
            // Set here because T is known only at this point; otherwise the component keeps
            // kAllPhases and is visited in phases it doesn't override.
            component->m_Phases = Component::PhasesOf<T>();
            return component;
        };
        // The entry lives on the heap, so this reference survives both the move below and a rehash
        // of the map. Registering the same name again destroys the old entry, and with it the
        // target of any Builder still held.
        TypeInfo& ref = *info;
        m_Types[std::move(name)] = std::move(info);
        return Builder<T>(ref);
    }
    // A former name that old scene files may still use.
    void Alias(const std::string& oldName, const std::string& name) { m_Aliases[oldName] = name; }

    const TypeInfo* Find(const std::string& name) const {
        // Registered names win over aliases. Aliases may chain: with A to B and B to C, looking up
        // A gives C's entry, or null if C isn't registered.
        auto it = m_Types.find(name);
        if (it != m_Types.end()) return it->second.get();
        auto alias = m_Aliases.find(name);
        return alias == m_Aliases.end() ? nullptr : Find(alias->second);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Hash map order, so sort before showing; aliases are left out.
        for (auto& [n, _] : m_Types) names.push_back(n);
        return names;
    }

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> m_Types;
    std::unordered_map<std::string, std::string> m_Aliases;
};

}  // namespace Engine
