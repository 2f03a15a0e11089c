/*
 * Finds, creates, replaces and removes nodes of a JSON tree by slash-separated path. Split turns a
 * path into names; Find follows them without changing the tree, while Make creates what is lacking
 * on the way. The public getters return copies, so changing a result leaves the tree as it was.
 */
#include "core/PropertyTree.h"

#include <vector>

namespace Vestra {

namespace {

// Empty segments ("a//b", a trailing "/") are skipped.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // For "a//b" the loop takes "a", finds an empty segment at 2 and skips it, takes "b", then
    // ends with start at 5.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// The pointer refers into m_Json, so it must not be kept across a change to the tree. A path
// without names gives the root.
const nlohmann::json* PropertyTree::Find(std::string_view path) const {
    const nlohmann::json* node = &m_Json;
    for (const std::string& name : Split(path)) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(name);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

nlohmann::json& PropertyTree::Make(std::string_view path) {
    nlohmann::json* node = &m_Json;
    for (const std::string& name : Split(path)) {
        // Besides a value in the way, this also converts the null that operator[] inserts for a
        // new name.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[name];
    }
    return *node;
}

bool PropertyTree::ContainsPropertyTreeKey(std::string_view path) const {
    const nlohmann::json* node = Find(path);
    return node && node->is_object();
}

bool PropertyTree::ContainsPropertyKey(std::string_view path) const {
    const nlohmann::json* node = Find(path);
    return node && !node->is_object();
}

std::optional<PropertyTree> PropertyTree::GetPropertyTree(std::string_view path) const {
    const nlohmann::json* node = Find(path);
    if (!node || !node->is_object()) return std::nullopt;
    return PropertyTree(*node);
}

std::optional<nlohmann::json> PropertyTree::GetProperty(std::string_view path) const {
    const nlohmann::json* node = Find(path);
    // Arrays and JSON null count as values; only objects are trees.
    if (!node || node->is_object()) return std::nullopt;
    return *node;
}

void PropertyTree::AddPropertyTree(std::string_view path, PropertyTree tree) {
    if (Split(path).empty()) {
        m_Json = std::move(tree.m_Json);
        return;
    }
    Make(path) = std::move(tree.m_Json);
}

void PropertyTree::AddProperty(std::string_view path, nlohmann::json value) {
    if (Split(path).empty()) return;  // the root stays a tree
    Make(path) = std::move(value);
}

bool PropertyTree::Remove(std::string_view path) {
    std::vector<std::string> parts = Split(path);
    if (parts.empty()) return false;
    nlohmann::json* node = &m_Json;
    // Stops at the parent of the last name, since erasing needs the containing object.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!node->is_object()) return false;
        auto it = node->find(parts[i]);
        if (it == node->end()) return false;
        node = &*it;
    }
    // Parents left empty by the removal stay in the tree.
    return node->is_object() && node->erase(parts.back()) > 0;
}

}  // namespace Vestra
