/*
 * Builds object trees from scene or template JSON in two passes. The first creates objects,
 * applies their properties, attaches components, expands nested templates and queues each
 * component's JSON; ReadFields then fills the fields, when every id is known and references may
 * point forwards. Ids belong to a scope, one per object list or template expansion. The first
 * failure stores a message and unwinds through false or null returns, after which the caller is
 * expected to call Discard.
 */
#include "engine/scene/ObjectTreeBuilder.h"

#include <algorithm>
#include <array>

#include "engine/core/Runtime.h"
#include "engine/scene/TemplateLibrary.h"

namespace Engine {

namespace {
using json = nlohmann::json;

// Keys outside these lists are errors, so a misspelt key is reported instead of being ignored.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "id", "name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"};
// An instance takes no components or children of its own; it changes those of its template through
// overrides.
constexpr std::array<std::string_view, 10> kInstanceKeys = {
    "template", "id", "name", "active", "layer", "tag", "position", "rotation", "scale", "overrides"};

bool IsOneOf(std::string_view key, const std::array<std::string_view, 10>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// These keys steer the builder and are not component fields. "object" is reserved only in an
// override, where it holds the path of the target.
bool IsReserved(std::string_view key, bool isOverride) {
    return key == "type" || key == "enabled" || (isOverride && key == "object");
}

std::string Found(const json& j) { return std::string(", found ") + j.type_name(); }
}  // namespace

// The library may be null; that becomes an error only when an object names a template.
ObjectTreeBuilder::ObjectTreeBuilder(Runtime& runtime)
    : m_Runtime(runtime), m_Library(runtime.GetSystem<TemplateLibrary>()) {}

// Returns false so that a caller can store the message and leave in one statement.
bool ObjectTreeBuilder::Fail(std::string message) {
    m_Error = std::move(message);
    return false;
}

bool ObjectTreeBuilder::AddObjects(const json& objects, const std::string& file, GameObject* parent) {
    if (!objects.is_array()) return Fail(file + ": \"objects\" must be a list" + Found(objects));
    // This reference stays in use while nested templates append more scopes, and queued fields
    // keep its address, so m_Scopes must not move its elements when it grows.
    Scope& scope = m_Scopes.emplace_back(Scope{file, {}});
    for (const json& o : objects) {
        GameObject* g = BuildObject(o, scope, parent);
        if (!g) return false;
        m_Roots.push_back(g);
    }
    return true;
}

GameObject* ObjectTreeBuilder::AddTemplate(const Template& t, GameObject* parent) {
    if (!t) {
        Fail("empty template");
        return nullptr;
    }
    GameObject* root = Expand(t, parent, "");
    if (root) m_Roots.push_back(root);
    return root;
}

GameObject* ObjectTreeBuilder::Expand(const Template& t, GameObject* parent, const std::string& prefix) {
    // m_Expanding holds the templates now open, outermost first. If A contains B and B contains A,
    // the message reads "A -> B -> A". Without this check the recursion would not end.
    if (std::find(m_Expanding.begin(), m_Expanding.end(), t.name) != m_Expanding.end()) {
        std::string chain;
        for (auto& n : m_Expanding) chain += n + " -> ";
        Fail(prefix + "template cycle " + chain + t.name);
        return nullptr;
    }
    // Queued fields point into this JSON, so the tree has to be kept until ReadFields has run.
    m_Trees.push_back(t.tree);
    // A fresh scope for each expansion lets two instances of one template use the same ids without
    // clashing.
    Scope& scope = m_Scopes.emplace_back(Scope{prefix + "templates/" + t.name + ".json", {}});
    m_Expanding.push_back(t.name);
    GameObject* root = BuildObject(*t.tree, scope, parent);
    // Popped on failure too. Only nesting counts as a cycle, so the same template may appear again
    // as a sibling.
    m_Expanding.pop_back();
    return root;
}

GameObject* ObjectTreeBuilder::BuildObject(const json& o, Scope& scope, GameObject* parent) {
    if (!o.is_object()) {
        Fail(scope.file + ": expected an object" + Found(o));
        return nullptr;
    }
    const bool isInstance = o.contains("template");
    std::string name = "GameObject";
    // The name is worked out before any checks so that messages can use it: an explicit name wins,
    // then the template's name, then "GameObject". Values of the wrong type are passed over here
    // and rejected below.
    if (isInstance && o["template"].is_string()) name = o["template"].get<std::string>();
    if (auto it = o.find("name"); it != o.end() && it->is_string()) name = it->get<std::string>();
    std::string id;
    if (auto it = o.find("id"); it != o.end() && it->is_string()) id = it->get<std::string>();
    const std::string where = scope.file + ": object '" + name + "'" + (id.empty() ? "" : " (id " + id + ")");

    for (auto& [key, value] : o.items())
        if (!IsOneOf(key, isInstance ? kInstanceKeys : kObjectKeys)) {
            Fail(where + ": unknown key '" + key + "'");
            return nullptr;
        }
    for (const char* key : {"name", "id"})
        if (auto it = o.find(key); it != o.end() && !it->is_string()) {
            Fail(where + ", field " + key + ": expected a string" + Found(*it));
            return nullptr;
        }
    if (isInstance) return BuildInstance(o, scope, parent, name, where);

    GameObject& g = m_Runtime.CreateUnbuilt(name, parent);
    // Recorded before anything else can fail, so Discard also finds an object whose setup stopped
    // halfway.
    m_Created.push_back(&g);
    if (!id.empty() && !RegisterId(scope, id, g, where)) return nullptr;
    if (!ApplyProperties(o, g, where)) return nullptr;
    if (auto it = o.find("components"); it != o.end() && !AddComponents(*it, g, scope, where)) return nullptr;
    if (auto it = o.find("children"); it != o.end()) {
        if (!it->is_array()) {
            Fail(where + ", field children: expected a list" + Found(*it));
            return nullptr;
        }
        // Children share the scope of their parent, so ids must be unique across the whole tree of
        // one file, not just among siblings.
        for (const json& child : *it)
            if (!BuildObject(child, scope, &g)) return nullptr;
    }
    return &g;
}

GameObject* ObjectTreeBuilder::BuildInstance(const json& o, Scope& scope, GameObject* parent, const std::string& name,
                                             const std::string& where) {
    const json& templateName = o["template"];
    if (!templateName.is_string()) {
        Fail(where + ", field template: expected a template name" + Found(templateName));
        return nullptr;
    }
    if (!m_Library) {
        Fail(where + ": no template library (SceneLoader::Install) to read template '" +
             templateName.get<std::string>() + "'");
        return nullptr;
    }
    std::string error;
    Template t = m_Library->Get(templateName.get<std::string>(), &error);
    if (!t) {
        Fail(where + ": " + error);
        return nullptr;
    }
    // The prefix puts the place of the instance in front of errors from inside the template, so a
    // nested failure shows the whole path to it.
    GameObject* root = Expand(t, parent, where + ": ");
    if (!root) return nullptr;
    // Without an explicit name the template root keeps its own; the name parameter would then hold
    // only the fallback used for messages.
    if (o.contains("name")) root->SetName(name);
    // The id goes into the scope of the file that places the instance. Ids inside the template
    // stay in its own scope and cannot be reached from here.
    if (auto it = o.find("id"); it != o.end() && !RegisterId(scope, it->get<std::string>(), *root, where))
        return nullptr;
    // Applied after the expansion, so values given on the instance replace those of the template
    // root, and keys left out keep the template's values.
    if (!ApplyProperties(o, *root, where)) return nullptr;
    if (auto it = o.find("overrides"); it != o.end() && !AddOverrides(*it, *root, scope, t.name, where))
        return nullptr;
    return root;
}

bool ObjectTreeBuilder::RegisterId(Scope& scope, const std::string& id, GameObject& g, const std::string& where) {
    // emplace keeps the first entry and reports the duplicate, so an id is not silently pointed at
    // another object.
    if (!scope.ids.emplace(id, &g).second) return Fail(where + ": id '" + id + "' is used twice in this file");
    return true;
}

bool ObjectTreeBuilder::ApplyProperties(const json& o, GameObject& g, const std::string& where) {
    if (auto it = o.find("active"); it != o.end()) {
        if (!it->is_boolean()) return Fail(where + ", field active: expected a boolean" + Found(*it));
        g.SetActive(it->get<bool>());
    }
    if (auto it = o.find("layer"); it != o.end()) {
        // The type is tested first because the conversion expects a number. Reading 64 bits before
        // narrowing makes 4294967296 fail the range test instead of wrapping to layer 0.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            return Fail(where + ", field layer: expected an integer 0..31, found " + it->dump());
        g.SetLayer(it->get<int>());
    }
    if (auto it = o.find("tag"); it != o.end()) {
        if (!it->is_string()) return Fail(where + ", field tag: expected a string" + Found(*it));
        g.SetTag(it->get<std::string>());
    }
    Transform& t = g.GetTransform();
    // Used here only to carry error text; it has no runtime or id lookup, as these values refer to
    // no objects.
    FieldContext ctx;
    Vector3 v;
    Quaternion q;
    if (auto it = o.find("position"); it != o.end()) {
        if (!FieldCodec<Vector3>::Read(*it, v, ctx)) return Fail(where + ", field position: " + ctx.error);
        t.SetLocalPosition(v);
    }
    if (auto it = o.find("rotation"); it != o.end()) {
        if (!FieldCodec<Quaternion>::Read(*it, q, ctx)) return Fail(where + ", field rotation: " + ctx.error);
        t.SetLocalRotation(q);
    }
    if (auto it = o.find("scale"); it != o.end()) {
        if (!FieldCodec<Vector3>::Read(*it, v, ctx)) return Fail(where + ", field scale: " + ctx.error);
        t.SetLocalScale(v);
    }
    return true;
}

bool ObjectTreeBuilder::CheckFields(const json& entry, const ComponentRegistry::TypeInfo& type, bool isOverride,
                                    const std::string& where) {
    // Checking names in the first pass lets ReadFields use the result of FindField without a null
    // test.
    for (auto& [key, value] : entry.items())
        if (!IsReserved(key, isOverride) && !type.FindField(key))
            return Fail(where + ": unknown field '" + key + "'");
    if (auto it = entry.find("enabled"); it != entry.end() && !it->is_boolean())
        return Fail(where + ", field enabled: expected a boolean" + Found(*it));
    return true;
}

bool ObjectTreeBuilder::AddComponents(const json& list, GameObject& g, const Scope& scope, const std::string& where) {
    if (!list.is_array()) return Fail(where + ", field components: expected a list" + Found(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // The contains test must come before the lookup: on a const JSON object, [] with a missing
        // key is undefined behaviour.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return Fail(where + ", component " + std::to_string(i) + ": expected {\"type\": \"Name\", ...}");
        const std::string typeName = entry["type"].get<std::string>();
        const auto* type = m_Runtime.Components().Find(typeName);
        if (!type) return Fail(where + ": unknown component type '" + typeName + "'");
        const std::string cwhere = where + ", component " + typeName;
        if (!CheckFields(entry, *type, false, cwhere)) return false;
        Component& c = g.AttachComponent(type->create());
        // Remembers the registered type of each component so that AddOverrides can find it by type
        // later.
        m_Types[&c] = type;
        if (entry.contains("enabled")) c.SetEnabled(entry["enabled"].get<bool>());
        // Reading waits for the second pass because a field may name an id that has not been built
        // yet. The entry and scope are kept by address and must outlive the queue.
        m_Pending.push_back({&c, type, &entry, &scope, cwhere, false});
    }
    return true;
}

bool ObjectTreeBuilder::AddOverrides(const json& list, GameObject& root, const Scope& scope,
                                     const std::string& templateName, const std::string& where) {
    if (!list.is_array()) return Fail(where + ", field overrides: expected a list" + Found(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string owhere = where + ", override " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return Fail(owhere + ": expected {\"object\"?: \"Child/Path\", \"type\": \"Name\", ...}");
        std::string path;
        if (auto it = entry.find("object"); it != entry.end()) {
            if (!it->is_string()) return Fail(owhere + ", field object: expected a path of names" + Found(*it));
            path = it->get<std::string>();
        }
        // An empty path means the instance root; otherwise the path is looked up from that root,
        // whose whole tree already exists.
        GameObject* target = path.empty() ? &root : root.GetTransform().Find(path);
        if (!target) return Fail(owhere + ": template '" + templateName + "' has no object '" + path + "'");
        const std::string typeName = entry["type"].get<std::string>();
        const auto* type = m_Runtime.Components().Find(typeName);
        if (!type) return Fail(owhere + ": unknown component type '" + typeName + "'");
        Component* component = nullptr;
        // Takes the first component whose registered type is the same entry, so with two of one
        // type on an object the override reaches the first. Components this builder did not attach
        // are passed over.
        for (auto& c : target->Components())
            if (auto it = m_Types.find(c.get()); it != m_Types.end() && it->second == type) {
                component = c.get();
                break;
            }
        const std::string cwhere = owhere + (path.empty() ? "" : " on '" + path + "'") + ", component " + typeName;
        if (!component) return Fail(cwhere + ": the template object has no such component");
        if (!CheckFields(entry, *type, true, cwhere)) return false;
        if (entry.contains("enabled")) component->SetEnabled(entry["enabled"].get<bool>());
        // The scope is that of the file holding the override, so its ids resolve there and not
        // inside the template. The template's own fields were queued earlier, so the override is
        // read after them and wins; for nested templates the outermost override comes last.
        m_Pending.push_back({component, type, &entry, &scope, cwhere, true});
    }
    return true;
}

bool ObjectTreeBuilder::ReadFields() {
    for (const PendingFields& p : m_Pending) {
        const Scope* scope = p.scope;
        FieldContext ctx;
        ctx.runtime = &m_Runtime;
        // Looks only in the scope the field was written in; an unknown id gives null, and the
        // field's reader decides what to do with it.
        ctx.resolveObject = [scope](const std::string& id) -> GameObject* {
            auto it = scope->ids.find(id);
            return it == scope->ids.end() ? nullptr : it->second;
        };
        for (auto& [key, value] : p.fields->items()) {
            if (IsReserved(key, p.isOverride)) continue;
            const auto* field = p.type->FindField(key);  // pass one checked the names
            // The context is shared by the fields of one entry, so old text must not end up in the
            // next message.
            ctx.error.clear();
            bool ok = false;
            // Exceptions thrown while a value is converted become ordinary failures with the
            // component and field named.
            try {
                ok = field->read(*p.component, value, ctx);
            } catch (const std::exception& e) {
                ctx.error = e.what();
            }
            // Fields read before this one keep their new values, so after a failure the tree is
            // only partly filled.
            if (!ok) return Fail(p.where + ", field " + key + ": " + ctx.error);
        }
    }
    return true;
}

void ObjectTreeBuilder::Discard() {
    // Parents are recorded before their children, so an entry may already be gone along with its
    // parent; the check avoids destroying it twice.
    for (GameObject* g : m_Created)
        if (g->IsAlive()) m_Runtime.DestroyImmediate(*g);
    // The lists are emptied so that no pointers to destroyed objects remain in them, while m_Error
    // is kept for the caller to report.
    m_Created.clear();
    m_Roots.clear();
    m_Pending.clear();
}

}  // namespace Engine
