#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/System.h"
#include "engine/scene/Template.h"

namespace Engine {

// The templates of a content folder, each file read and parsed once.
// Installed by SceneLoader::Install; main thread only.
class TemplateLibrary final : public System {
public:
    explicit TemplateLibrary(std::filesystem::path contentDirectory);

    // The template `name` (templates/<name>.json); on failure an empty one and the reason,
    // which names the file. Failures are not cached, so a file written later is found.
    Template Get(const std::string& name, std::string* error = nullptr);
    bool IsCached(const std::string& name) const { return m_Cache.contains(name); }
    // Forgets every parsed file, for content that changed on disk.
    void Clear() { m_Cache.clear(); }

    const std::filesystem::path& ContentDirectory() const { return m_ContentDirectory; }

private:
    std::filesystem::path m_ContentDirectory;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> m_Cache;
};

}  // namespace Engine
