#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AssetArchive.h"

namespace Engine {

// The archives loaded in one run, by name. A name is loaded once: loading it again yields none,
// so a caller can tell a stale second copy from a fresh archive. Main thread only.
class AssetArchiveRegistry {
public:
    std::shared_ptr<AssetArchive> Load(std::string name, const std::filesystem::path& file);
    std::shared_ptr<AssetArchive> Load(std::string name, std::span<const uint8_t> bytes);
    std::shared_ptr<AssetArchive> Find(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return Find(name) != nullptr; }
    // Forgets the archive; holders of it keep their copy.
    bool Unload(std::string_view name);
    void UnloadAll() { m_Archives.clear(); }
    std::vector<std::string> LoadedNames() const;
    // An entry of a loaded archive.
    std::optional<std::span<const uint8_t>> Entry(std::string_view archive, std::string_view path) const;

private:
    bool Refused(std::string_view name) const;
    std::shared_ptr<AssetArchive> Register(std::shared_ptr<AssetArchive> archive);

    std::map<std::string, std::shared_ptr<AssetArchive>, std::less<>> m_Archives;
};

}  // namespace Engine
