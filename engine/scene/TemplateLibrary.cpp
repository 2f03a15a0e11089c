/*
 * Loads template files on demand and keeps their parsed trees. Get() answers from the cache first,
 * and otherwise checks the name, reads and parses the file, and stores the tree only once it has
 * proved to be an object.
 */
#include "engine/scene/TemplateLibrary.h"

#include "engine/base/JsonText.h"

#include <fstream>
#include <iterator>

namespace Engine {

TemplateLibrary::TemplateLibrary(std::filesystem::path contentDirectory)
    : m_ContentDirectory(std::move(contentDirectory)) {}

Template TemplateLibrary::Get(const std::string& name, std::string* error) {
    // The name check can wait until after this lookup, since only names that passed it are ever
    // stored.
    if (auto it = m_Cache.find(name); it != m_Cache.end()) return {name, it->second};
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return Template{};
    };
    const std::string file = "templates/" + name + ".json";
    // Names may use sub-folders, never leave the templates folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        return fail("'" + name + "' is not a template name");
    std::ifstream in(m_ContentDirectory / file, std::ios::binary);
    if (!in) return fail("template '" + name + "': cannot read " + file);
    std::string reason;
    std::optional<nlohmann::json> parsed = JsonText::Parse(std::string(std::istreambuf_iterator<char>(in), {}), reason);
    if (!parsed) return fail(file + ": invalid JSON: " + reason);
    auto tree = std::make_shared<nlohmann::json>(std::move(*parsed));
    if (!tree->is_object()) return fail(file + ": expected one object, found " + tree->type_name());
    // The cache takes its own share of the tree, so templates already handed out keep theirs after
    // Clear().
    m_Cache.emplace(name, tree);
    return {name, std::move(tree)};
}

}  // namespace Engine
