#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "assets/AssetMetadata.h"

namespace Vestra::Assets {

// The files of the cache under one root (the persistent data directory). Every path is relative
// to the root with "/" between names, and is F, a stored file without its extension: the file is
// F + fileExtension and its record F + ".meta". Paths that could leave the root are refused and no
// link is followed, so a planted link cannot make the cache read or delete elsewhere.
class AssetCache {
public:
    static constexpr const char* BundlesFolder = "AssetBundles";
    static constexpr const char* TemporaryFolder = "Temp";
    static constexpr const char* MetaExtension = ".meta";
    static constexpr size_t kMaxNameLength = 64;

    explicit AssetCache(std::filesystem::path root) : m_Root(std::move(root)) {}

    // The address's undecoded last path segment cut to [A-Za-z0-9._-], without leading dots and
    // at most 64 characters; "asset" when nothing is left.
    static std::string FileNameFromUrl(std::string_view url);
    // A stable 32-bit hash of the address, its absolute value taken in 64 bits (no overflow).
    static int64_t UrlHash(std::string_view url);
    // "Temp/" + name without extension + "_" + hash.
    static std::string TemporaryPath(std::string_view url);
    // Extensions a download can be stored with; a record naming another one is damaged.
    static bool IsKnownExtension(std::string_view extension);
    // Whether a relative path stays under the root by its spelling (no "..", no absolute, no "\").
    static bool IsSafePath(std::string_view path);
    // The extension for a response's content type, compared without parameters or case.
    static std::string ExtensionForContentType(std::string_view contentType);

    const std::filesystem::path& Root() const { return m_Root; }
    // The full path, or none when it could leave the root or passes through a link.
    std::optional<std::filesystem::path> FullPath(std::string_view path) const;

    // The record of F; a damaged one (unreadable, bad extension) is removed and answers none.
    std::optional<AssetMetadata> ReadMeta(std::string_view path) const;
    bool WriteMeta(std::string_view path, const AssetMetadata& meta, std::string* error = nullptr) const;
    bool FileExists(std::string_view path) const;
    // Both the record and the stored file are there.
    std::optional<AssetMetadata> Cached(std::string_view path) const;
    // The stored file, its record and a file at F itself, then the empty folders above them up to
    // the root.
    void Remove(std::string_view path) const;
    // Moves the stored file and its record when both are there.
    bool Move(std::string_view from, std::string_view to) const;
    // Walks up from the file's folder removing empty folders; stops at the root or the first
    // folder that stays.
    void RemoveEmptyParents(std::string_view path) const;

    // F of every record under a folder, recursively; links are not entered.
    std::set<std::string> ListRecords(std::string_view folder) const;
    // Every regular file under a folder, recursively (relative paths).
    std::set<std::string> ListFiles(std::string_view folder) const;

    // The start-up cleaning: under "AssetBundles" every file that is not one of `keep` (F of the
    // configured variants) with its record; under "Temp" every file whose record is missing or was
    // last used more than `retention` seconds before `now`.
    void Clean(const std::set<std::string>& keep, double now, double retention) const;

private:
    std::filesystem::path m_Root;
};

}  // namespace Vestra::Assets
