#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A tar archive read whole into memory, its regular files answered by their path inside it.
// Entries that could point outside the archive (absolute names, "..", links) are refused with a
// warning naming the archive and the entry; the rest of the archive still loads.
class AssetArchive {
public:
    // None, with an error naming the archive, when the bytes are not a readable archive.
    static std::shared_ptr<AssetArchive> FromBytes(std::string name, std::span<const uint8_t> bytes);
    static std::shared_ptr<AssetArchive> FromFile(std::string name, const std::filesystem::path& file);

    const std::string& Name() const { return m_Name; }
    // The bytes of a file by its path ("ui/coin.png"; a leading "./" is ignored).
    std::optional<std::span<const uint8_t>> Entry(std::string_view path) const;
    bool Contains(std::string_view path) const { return Entry(path).has_value(); }
    std::vector<std::string> EntryNames() const;
    size_t EntryCount() const { return m_Entries.size(); }

    // The path an entry is kept under, or none when its name is refused; `why` says why.
    static std::optional<std::string> SafeEntryPath(std::string_view name, std::string& why);

private:
    explicit AssetArchive(std::string name) : m_Name(std::move(name)) {}

    std::string m_Name;
    std::map<std::string, std::vector<uint8_t>, std::less<>> m_Entries;
};

}  // namespace Engine
