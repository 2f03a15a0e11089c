/*
 * Keeps loaded archives in a map by name, sharing ownership with whoever asked for them. Both Load
 * forms turn down a taken name before any reading, then pass the result through Register, which
 * stores successes and lets a null from a failed load through. A failed name therefore stays free
 * for another try.
 */
#include "engine/media/AssetArchiveRegistry.h"

#include "engine/base/Log.h"

namespace Engine {

std::shared_ptr<AssetArchive> AssetArchiveRegistry::Load(std::string name, const std::filesystem::path& file) {
    // Must come before the name is moved into the loader.
    if (Refused(name)) return nullptr;
    return Register(AssetArchive::FromFile(std::move(name), file));
}

std::shared_ptr<AssetArchive> AssetArchiveRegistry::Load(std::string name, std::span<const uint8_t> bytes) {
    if (Refused(name)) return nullptr;
    return Register(AssetArchive::FromBytes(std::move(name), bytes));
}

bool AssetArchiveRegistry::Refused(std::string_view name) const {
    if (!IsLoaded(name)) return false;
    Log::Warning("asset archive '{}' is loaded already", name);
    return true;
}

// Files the archive under its own Name(), the same string that Load checked.
std::shared_ptr<AssetArchive> AssetArchiveRegistry::Register(std::shared_ptr<AssetArchive> archive) {
    if (archive) m_Archives[archive->Name()] = archive;
    return archive;
}

std::shared_ptr<AssetArchive> AssetArchiveRegistry::Find(std::string_view name) const {
    const auto it = m_Archives.find(name);
    return it == m_Archives.end() ? nullptr : it->second;
}

// Drops just the registry's reference; the memory goes when the last holder lets go.
bool AssetArchiveRegistry::Unload(std::string_view name) {
    const auto it = m_Archives.find(name);
    if (it == m_Archives.end()) return false;
    m_Archives.erase(it);
    return true;
}

std::vector<std::string> AssetArchiveRegistry::LoadedNames() const {
    std::vector<std::string> names;
    for (const auto& [name, archive] : m_Archives) names.push_back(name);
    return names;
}

// None means either an unknown archive or an unknown path. The span does not keep the archive
// alive: after Unload it dangles unless someone else holds the archive.
std::optional<std::span<const uint8_t>> AssetArchiveRegistry::Entry(std::string_view archive, std::string_view path) const {
    const auto found = Find(archive);
    return found ? found->Entry(path) : std::nullopt;
}

}  // namespace Engine
