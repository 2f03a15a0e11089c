#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Vestra {

// One type known to the type registry: its names, the bases it may be used as, and the
// constructors it may be created with.
class TypeInfo {
public:
    explicit TypeInfo(std::type_index type) : m_Type(type) {}

    const std::string& Name() const { return m_Name; }
    const std::vector<std::string>& FormerNames() const { return m_FormerNames; }
    std::type_index Type() const { return m_Type; }
    bool IsAbstract() const { return m_Abstract; }
    bool DerivesFrom(std::type_index base) const { return base != m_Type && m_Bases.contains(base); }
    template <typename Base>
    bool DerivesFrom() const {
        return DerivesFrom(std::type_index(typeid(Base)));
    }

private:
    friend class TypeRegistry;
    template <typename T>
    friend class TypeBuilder;

    using Upcast = void* (*)(void*);
    using Construct = std::function<void*(void* packedArguments)>;

    std::type_index m_Type;
    std::string m_Name;
    std::vector<std::string> m_FormerNames;
    bool m_Abstract = false;
    // From the type's own pointer to each base's, the type itself included.
    std::unordered_map<std::type_index, Upcast> m_Bases;
    // By the tuple of decayed parameter types; each returns a new object of the type.
    std::unordered_map<std::type_index, Construct> m_Constructors;
    std::vector<std::string> m_ConstructorSignatures;
};

}  // namespace Vestra
