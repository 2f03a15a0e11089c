#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/TypeInfo.h"
#include "core/TypeNames.h"

namespace Vestra {

class TypeRegistry;

// Chained after TypeRegistry::Register<T>() to describe the type.
template <typename T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : m_Registry(registry), m_Info(info) {}

    // An earlier full name that configuration may still use.
    TypeBuilder& FormerlyKnownAs(std::string previousName);
    // The bases and interfaces the type can be created as and listed under.
    template <typename... Bases>
    TypeBuilder& Derives() {
        (AddBase<Bases>(), ...);
        return *this;
    }
    // A constructor taking these parameters (matched after decay: pass std::string, not "text").
    template <typename... Args>
    TypeBuilder& Constructor() {
        static_assert(std::is_constructible_v<T, std::decay_t<Args>&&...>, "T has no such constructor");
        using Packed = std::tuple<std::decay_t<Args>...>;
        m_Info.m_Constructors[std::type_index(typeid(Packed))] = [](void* packed) -> void* {
            return std::apply(
                [](auto&... a) { return static_cast<void*>(std::make_unique<T>(std::move(a)...).release()); },
                *static_cast<Packed*>(packed));
        };
        m_Info.m_ConstructorSignatures.push_back(FullTypeName<Packed>());
        return *this;
    }

private:
    template <typename Base>
    void AddBase() {
        static_assert(std::is_base_of_v<Base, T>, "a registered base must be a base of the type");
        m_Info.m_Bases[std::type_index(typeid(Base))] = [](void* p) -> void* {
            return static_cast<Base*>(static_cast<T*>(p));
        };
    }

    TypeRegistry& m_Registry;
    TypeInfo& m_Info;
};

// Types by name, for objects that configuration names ("consentViewTypeName") and for finding
// every implementation of an interface. C++ has no reflection: each module registers its types
// with a free function (RegisterConsentTypes(TypeRegistry&)...). Fill it at start-up on one thread;
// reading it from any thread afterwards is safe.
class TypeRegistry {
public:
    // Registers T (again: adds to its description) under `name`, by default its full name.
    template <typename T>
    TypeBuilder<T> Register(std::string name = FullTypeName<T>()) {
        TypeInfo& info = Entry(std::type_index(typeid(T)), std::move(name));
        info.m_Abstract = std::is_abstract_v<T>;
        info.m_Bases[std::type_index(typeid(T))] = [](void* p) { return p; };
        TypeBuilder<T> builder(*this, info);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) builder.template Constructor<>();
        return builder;
    }

    // By current name, then former name, then by a simple name ("PrivacyPolicyView") that exactly
    // one registered type has. "::" may stand for ".". None when nothing matches.
    const TypeInfo* Resolve(std::string_view name) const;
    template <typename T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const TypeInfo* Find(std::type_index type) const;

    // Every registered type that derives from or implements Base, in registration order.
    template <typename Base>
    std::vector<const TypeInfo*> DerivedTypes(bool includeAbstract = false) const {
        std::vector<const TypeInfo*> out;
        for (auto& info : m_Types)
            if (info->DerivesFrom<Base>() && (includeAbstract || !info->IsAbstract())) out.push_back(info.get());
        return out;
    }

    // A new object of the named type, as Base. None when the name resolves to no type or to a type
    // that is not a Base. An error thrown by the constructor reaches the caller; arguments that
    // match no registered constructor are std::invalid_argument.
    template <typename Base, typename... Args>
    std::unique_ptr<Base> Create(std::string_view name, Args&&... args) const {
        const TypeInfo* info = Resolve(name);
        return info ? Create<Base>(*info, std::forward<Args>(args)...) : nullptr;
    }
    template <typename Base, typename... Args>
    std::unique_ptr<Base> Create(const TypeInfo& info, Args&&... args) const {
        auto base = info.m_Bases.find(std::type_index(typeid(Base)));
        if (base == info.m_Bases.end()) return nullptr;
        // Owning through a base needs a virtual destructor.
        if (!std::has_virtual_destructor_v<Base> && info.Type() != std::type_index(typeid(Base))) return nullptr;
        using Packed = std::tuple<std::decay_t<Args>...>;
        auto ctor = info.m_Constructors.find(std::type_index(typeid(Packed)));
        if (ctor == info.m_Constructors.end())
            throw std::invalid_argument(NoConstructorMessage(info, FullTypeName<Packed>()));
        Packed packed(std::forward<Args>(args)...);
        void* object = ctor->second(&packed);
        return std::unique_ptr<Base>(static_cast<Base*>(base->second(object)));
    }

    size_t Count() const { return m_Types.size(); }

private:
    template <typename T>
    friend class TypeBuilder;

    TypeInfo& Entry(std::type_index type, std::string name);
    void AddFormerName(TypeInfo& info, std::string previousName);
    static std::string NoConstructorMessage(const TypeInfo& info, const std::string& signature);

    std::vector<std::unique_ptr<TypeInfo>> m_Types;  // registration order
    std::unordered_map<std::type_index, size_t> m_ByType;
    std::unordered_map<std::string, size_t> m_ByName;
    std::unordered_map<std::string, size_t> m_ByFormerName;
};

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::FormerlyKnownAs(std::string previousName) {
    m_Registry.AddFormerName(m_Info, std::move(previousName));
    return *this;
}

}  // namespace Vestra
