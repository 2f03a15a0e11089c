#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Vestra {

// A tree of named properties: inner nodes are trees, leaves are values. Paths go through the tree
// with "/" between names ("CoreAssets/serverConfig/url"); an empty path is the tree itself.
class PropertyTree {
public:
    PropertyTree() : m_Json(nlohmann::json::object()) {}
    // Anything but a JSON object makes an empty tree.
    explicit PropertyTree(nlohmann::json json)
        : m_Json(json.is_object() ? std::move(json) : nlohmann::json::object()) {}

    bool ContainsPropertyTreeKey(std::string_view path) const;
    // A value (not a tree) at the path.
    bool ContainsPropertyKey(std::string_view path) const;
    std::optional<PropertyTree> GetPropertyTree(std::string_view path) const;
    std::optional<nlohmann::json> GetProperty(std::string_view path) const;
    // Both replace what the path held, creating the trees on the way (a value in the way is replaced).
    void AddPropertyTree(std::string_view path, PropertyTree tree);
    void AddProperty(std::string_view path, nlohmann::json value);
    bool Remove(std::string_view path);
    bool Empty() const { return m_Json.empty(); }

    const nlohmann::json& Json() const { return m_Json; }

private:
    const nlohmann::json* Find(std::string_view path) const;
    nlohmann::json& Make(std::string_view path);

    nlohmann::json m_Json;
};

}  // namespace Vestra
