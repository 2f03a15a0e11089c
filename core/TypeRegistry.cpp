/*
 * Stores type descriptions and finds them by type or by name. Each description lives in m_Types,
 * and the type, name and former-name maps hold indexes into that vector, so entries must not be
 * removed or reordered. Names are brought to the dotted form both when stored and when looked up,
 * which lets either spelling match.
 */
#include "core/TypeRegistry.h"

#include <fmt/format.h>

#include "logging/Log.h"

namespace Vestra {

namespace {

// The search resumes just after each inserted dot: "A::B::C" becomes "A.B::C", then "A.B.C".
std::string Dotted(std::string_view name) {
    std::string out(name);
    for (size_t p = out.find("::"); p != std::string::npos; p = out.find("::", p + 1)) out.replace(p, 2, ".");
    return out;
}

}  // namespace

// Registering a type again returns its existing entry, renamed if the name differs. The returned
// reference stays valid as m_Types grows, because the vector holds pointers; TypeBuilder relies on
// this.
TypeInfo& TypeRegistry::Entry(std::type_index type, std::string name) {
    name = Dotted(name);
    auto existing = m_ByType.find(type);
    size_t index = existing != m_ByType.end() ? existing->second : m_Types.size();
    if (existing == m_ByType.end()) {
        m_Types.push_back(std::make_unique<TypeInfo>(type));
        m_ByType.emplace(type, index);
    }
    TypeInfo& info = *m_Types[index];
    if (info.m_Name != name) {
        if (!info.m_Name.empty()) m_ByName.erase(info.m_Name);
        auto taken = m_ByName.find(name);
        if (taken != m_ByName.end() && taken->second != index)
            Log::Warning(
                fmt::format("TypeRegistry: the name '{}' now names another type; the earlier one keeps no name", name));
        m_ByName[name] = index;
        info.m_Name = std::move(name);
    }
    return info;
}

void TypeRegistry::AddFormerName(TypeInfo& info, std::string previousName) {
    previousName = Dotted(previousName);
    if (previousName.empty() || previousName == info.m_Name) return;
    // If two types claim the same former name, the later claim wins.
    m_ByFormerName[previousName] = m_ByType.at(info.Type());
    info.m_FormerNames.push_back(std::move(previousName));
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = m_ByType.find(type);
    return it == m_ByType.end() ? nullptr : m_Types[it->second].get();
}

const TypeInfo* TypeRegistry::Resolve(std::string_view name) const {
    if (name.empty()) return nullptr;
    const std::string dotted = Dotted(name);
    if (auto it = m_ByName.find(dotted); it != m_ByName.end()) return m_Types[it->second].get();
    if (auto it = m_ByFormerName.find(dotted); it != m_ByFormerName.end()) return m_Types[it->second].get();
    // A name with a dot is taken as a full name, so "Old.PrivacyPolicyView" is not retried as
    // "PrivacyPolicyView".
    if (dotted.find('.') != std::string::npos) return nullptr;
    const TypeInfo* match = nullptr;
    for (auto& info : m_Types) {
        if (SimpleTypeName(info->Name()) != dotted) continue;
        // The scan goes on after the first match, since only a full pass shows that the simple
        // name is unique.
        if (match) {
            Log::Warning(fmt::format("TypeRegistry: '{}' names both {} and {}; use the full name", dotted,
                                     match->Name(), info->Name()));
            return nullptr;
        }
        match = info.get();
    }
    return match;
}

std::string TypeRegistry::NoConstructorMessage(const TypeInfo& info, const std::string& signature) {
    std::string known;
    for (auto& s : info.m_ConstructorSignatures) known += (known.empty() ? "" : ", ") + s;
    return "TypeRegistry: type '" + info.Name() + "' has no constructor taking " + signature +
           (known.empty() ? std::string(" (none registered)") : " (registered: " + known + ")");
}

}  // namespace Vestra
