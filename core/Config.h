#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/ConfigNode.h"
#include "core/PropertyReader.h"
#include "core/PropertyTree.h"

namespace Vestra {

// The configuration store: one property tree, kept in "Core/config.json" under the persistent data
// directory, whose top-level subtrees are the modules' nodes ("consent", "CoreAssets"...). On the
// first run the file is copied from the shipped seed. A missing or damaged file never stops the
// game: it is reported naming the file, and every node takes its defaults. Main thread only.
class Config {
public:
    static constexpr const char* FILE_NAME = "Core/config.json";

    // Empty and not backed by a file.
    Config() = default;
    // Reads dataDirectory/Core/config.json, first copying `seedFile` there when the file is absent.
    Config(std::filesystem::path dataDirectory, std::filesystem::path seedFile);

    bool ContainsPropertyTreeKey(std::string_view key) const { return m_Root.ContainsPropertyTreeKey(key); }
    std::optional<PropertyTree> GetPropertyTree(std::string_view key) const { return m_Root.GetPropertyTree(key); }
    std::optional<nlohmann::json> GetProperty(std::string_view key) const { return m_Root.GetProperty(key); }
    void AddPropertyTree(std::string_view key, PropertyTree tree) { m_Root.AddPropertyTree(key, std::move(tree)); }
    void AddProperty(std::string_view key, nlohmann::json value) { m_Root.AddProperty(key, std::move(value)); }
    bool RemoveKey(std::string_view key) { return m_Root.Remove(key); }

    // A node filled from the subtree under `key`: absent fields keep T's defaults, a field of the
    // wrong kind keeps its default with a warning, and an absent key gives all defaults.
    template <typename T>
    T GetDeserializedPropertyTree(std::string_view key) const {
        T node{};
        std::optional<PropertyTree> tree = m_Root.GetPropertyTree(key);
        if (!tree) return node;
        PropertyReader reader(SourceName(), std::string(key));
        reader.Read(tree->Json(), node);
        return node;
    }
    template <ConfigNodeType T>
    T GetDeserializedPropertyTree() const {
        return GetDeserializedPropertyTree<T>(T::Key);
    }
    // Writes a node (through its to_json) as the subtree under `key`.
    template <typename T>
    void AddDeserializedPropertyTree(std::string_view key, const T& node) {
        m_Root.AddPropertyTree(key, PropertyTree(nlohmann::json(node)));
    }

    // Writes the whole tree to the file atomically. False, with the reason, when it could not.
    bool Save(std::string* error = nullptr) const;

    // The subtree under `key` as this build ships it (the seed), whatever the stored copy holds.
    std::optional<PropertyTree> GetShippedPropertyTree(std::string_view key) const;

    const PropertyTree& Root() const { return m_Root; }
    // Empty for a store not backed by a file.
    const std::filesystem::path& FilePath() const { return m_Path; }
    // How messages name the store: the file's path.
    std::string SourceName() const;

private:
    void Load(const std::filesystem::path& seedFile);
    static std::optional<PropertyTree> Parse(const std::string& bytes, const std::filesystem::path& from);

    std::filesystem::path m_Path;
    std::filesystem::path m_SeedPath;
    PropertyTree m_Root;
};

}  // namespace Vestra
