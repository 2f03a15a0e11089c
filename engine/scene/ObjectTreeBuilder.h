#pragma once
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/Template.h"

namespace Engine {

class GameObject;
class Runtime;
class TemplateLibrary;

// Builds object trees from scene-file JSON (the format is in SceneLoader.h) in two passes:
// every object and component first, unbuilt, then every field, so references may point forward.
// The caller activates the roots once ReadFields() succeeds, or calls Discard().
class ObjectTreeBuilder {
public:
    explicit ObjectTreeBuilder(Runtime& runtime);

    // Pass one for the object list of one file; `file` starts every error message.
    bool AddObjects(const nlohmann::json& objects, const std::string& file, GameObject* parent = nullptr);
    // Pass one for a template's tree; its root, or null.
    GameObject* AddTemplate(const Template& t, GameObject* parent = nullptr);
    // Pass two: every field of every component added.
    bool ReadFields();
    // Destroys what was built, before any handler ran (for builds outside a scene load).
    void Discard();

    const std::string& Error() const { return m_Error; }
    const std::vector<GameObject*>& Roots() const { return m_Roots; }

private:
    struct Scope {
        std::string file;
        std::unordered_map<std::string, GameObject*> ids;
    };
    struct PendingFields {
        Component* component;
        const ComponentRegistry::TypeInfo* type;
        const nlohmann::json* fields;
        const Scope* scope;  // where the ids of references are looked up
        std::string where;
        bool isOverride;
    };

    GameObject* BuildObject(const nlohmann::json& o, Scope& scope, GameObject* parent);
    GameObject* BuildInstance(const nlohmann::json& o, Scope& scope, GameObject* parent, const std::string& name,
                              const std::string& where);
    GameObject* Expand(const Template& t, GameObject* parent, const std::string& prefix);
    bool ApplyProperties(const nlohmann::json& o, GameObject& g, const std::string& where);
    bool AddComponents(const nlohmann::json& list, GameObject& g, const Scope& scope, const std::string& where);
    bool AddOverrides(const nlohmann::json& list, GameObject& root, const Scope& scope, const std::string& templateName,
                      const std::string& where);
    bool CheckFields(const nlohmann::json& entry, const ComponentRegistry::TypeInfo& type, bool isOverride,
                     const std::string& where);
    bool RegisterId(Scope& scope, const std::string& id, GameObject& g, const std::string& where);
    bool Fail(std::string message);

    Runtime& m_Runtime;
    TemplateLibrary* m_Library;
    std::deque<Scope> m_Scopes;                                  // stable: pending reads point into it
    std::vector<std::shared_ptr<const nlohmann::json>> m_Trees;  // template trees read in pass two
    std::vector<PendingFields> m_Pending;
    std::unordered_map<const Component*, const ComponentRegistry::TypeInfo*> m_Types;
    std::vector<std::string> m_Expanding;  // templates being expanded, to catch cycles
    std::vector<GameObject*> m_Roots;
    std::vector<GameObject*> m_Created;
    std::string m_Error;
};

}  // namespace Engine
