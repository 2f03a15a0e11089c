/*
 * Turns addresses into cache paths and keeps stored files and their JSON records in step on disk.
 * Paths travel as relative strings and go through FullPath before the disk is touched. The record
 * holds the extension that completes a stored file's name, so operations read it before they
 * delete or move anything. A record also marks a file as finished, and Clean treats files without
 * one as leftovers. The object has no state besides the root, so each call looks at the disk
 * afresh.
 */
#include "assets/AssetCache.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include "core/FileUtility.h"
#include "logging/Log.h"

namespace Vestra::Assets {

namespace fs = std::filesystem;

namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool NameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(" \t");
    return std::string(text.substr(b, e - b + 1));
}

// Looks at the entry itself, not at what it points to. A missing entry or a failed query counts as
// no link, so paths that are yet to be created pass.
bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

}  // namespace

std::string AssetCache::FileNameFromUrl(std::string_view url) {
    std::string_view path = url;
    if (size_t scheme = path.find("://"); scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        size_t slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    }
    path = path.substr(0, path.find_first_of("?#"));
    std::string_view segment = path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
    std::string name;
    for (char c : segment)
        if (NameCharacter(c)) name.push_back(c);
    // A name made only of dots gives npos here, which erases the whole string and leads to the
    // fallback below.
    name.erase(0, name.find_first_not_of('.'));
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    return name.empty() ? "asset" : name;
}

int64_t AssetCache::UrlHash(std::string_view url) {
    // FNV-1a: the same on every run and build, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (char c : url) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    // Going through int32_t makes hashes from 0x80000000 up negative. Negating in 64 bits matters
    // for 0x80000000 itself: its absolute value, 2147483648, does not fit in 32 bits.
    const int64_t value = static_cast<int32_t>(hash);
    return value < 0 ? -value : value;
}

std::string AssetCache::TemporaryPath(std::string_view url) {
    std::string name = FileNameFromUrl(url);
    // Only the last extension goes, so "a.tar.gz" becomes "a.tar". The hash covers the whole
    // address with its query, which tells apart addresses that share a file name.
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return std::string(TemporaryFolder) + "/" + name + "_" + std::to_string(UrlHash(url));
}

bool AssetCache::IsKnownExtension(std::string_view extension) {
    static constexpr std::array<std::string_view, 6> known{"", ".mp4", ".html", ".png", ".gif", ".jpg"};
    return std::find(known.begin(), known.end(), extension) != known.end();
}

bool AssetCache::IsSafePath(std::string_view path) {
    return !path.empty() && IO::FileUtility::IsSafeRelativePath(path);
}

// "Image/PNG; q=1" is cut at the semicolon, trimmed and lowered to "image/png", giving ".png". An
// unlisted or empty type gives an empty extension, which IsKnownExtension accepts, so such a file
// is stored at F itself.
std::string AssetCache::ExtensionForContentType(std::string_view contentType) {
    const std::string type = Lower(Trim(contentType.substr(0, contentType.find(';'))));
    if (type == "video/mp4") return ".mp4";
    if (type == "text/html") return ".html";
    if (type == "image/png") return ".png";
    if (type == "image/gif") return ".gif";
    if (type == "image/jpg" || type == "image/jpeg") return ".jpg";
    return {};
}

std::optional<fs::path> AssetCache::FullPath(std::string_view path) const {
    if (!IsSafePath(path)) return std::nullopt;
    fs::path full = m_Root;
    // Each step down from the root is tested, because a link in a middle folder would redirect
    // everything below it. The root itself is not tested, and the result need not exist.
    for (const fs::path& part : fs::path(path)) {
        full /= part;
        if (IsLink(full)) return std::nullopt;
    }
    return full;
}

std::optional<AssetMetadata> AssetCache::ReadMeta(std::string_view path) const {
    std::optional<fs::path> meta = FullPath(std::string(path) + MetaExtension);
    if (!meta) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(*meta, ec))) return std::nullopt;
    std::ifstream in(*meta, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // With exceptions turned off, bad JSON yields a discarded value that is not an object, so it
    // falls into the damaged case below. A record that is simply absent has already returned
    // above, with nothing removed.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    AssetMetadata record;
    bool damaged = !json.is_object() || !json.contains("fileVersion") || !json.contains("fileExtension");
    if (!damaged) {
        record = json.get<AssetMetadata>();
        damaged = !IsKnownExtension(record.fileExtension);
    }
    if (damaged) {
        fs::remove(*meta, ec);
        return std::nullopt;
    }
    return record;
}

// Using the root as the persistent data path makes the write land beside the stored file. The
// message is set only when the caller passes a place for it.
bool AssetCache::WriteMeta(std::string_view path, const AssetMetadata& meta, std::string* error) const {
    if (!FullPath(path)) {
        if (error) *error = "the path leaves the cache";
        return false;
    }
    IO::FileUtility files(IO::FileLocations{.persistentDataPath = m_Root});
    return files.WriteText(std::string(path) + MetaExtension, IO::TargetDirectory::PersistentDataPath,
                           nlohmann::json(meta).dump(), error);
}

bool AssetCache::FileExists(std::string_view path) const {
    std::optional<fs::path> full = FullPath(path);
    std::error_code ec;
    return full && fs::is_regular_file(fs::symlink_status(*full, ec));
}

// Reading can delete: a damaged record is removed by ReadMeta on the way, even though this is a
// const query.
std::optional<AssetMetadata> AssetCache::Cached(std::string_view path) const {
    std::optional<AssetMetadata> meta = ReadMeta(path);
    if (!meta || !FileExists(std::string(path) + meta->fileExtension)) return std::nullopt;
    return meta;
}

void AssetCache::Remove(std::string_view path) const {
    // The record must be read before the loop deletes it. Without a readable one the extension is
    // unknown, so the first and last names are the same, and removing a missing file is harmless.
    std::optional<AssetMetadata> meta = ReadMeta(path);
    std::error_code ec;
    for (std::string name : {std::string(path) + (meta ? meta->fileExtension : std::string()),
                             std::string(path) + MetaExtension, std::string(path)})
        if (std::optional<fs::path> full = FullPath(name)) fs::remove(*full, ec);
    RemoveEmptyParents(path);
}

bool AssetCache::Move(std::string_view from, std::string_view to) const {
    std::optional<AssetMetadata> meta = Cached(from);
    if (!meta) return false;
    std::optional<fs::path> fromFile = FullPath(std::string(from) + meta->fileExtension);
    std::optional<fs::path> toFile = FullPath(std::string(to) + meta->fileExtension);
    std::optional<fs::path> fromMeta = FullPath(std::string(from) + MetaExtension);
    std::optional<fs::path> toMeta = FullPath(std::string(to) + MetaExtension);
    // All four paths are settled before the disk changes, so a refused destination leaves both
    // sides as they were.
    if (!fromFile || !toFile || !fromMeta || !toMeta) return false;
    std::error_code ec;
    fs::create_directories(toFile->parent_path(), ec);
    // The record goes last, so a move cut short leaves no record pointing at a missing file.
    fs::remove(*toMeta, ec);
    // An error from creating the folders is not tested on its own, since the rename then fails and
    // reports it.
    fs::rename(*fromFile, *toFile, ec);
    if (ec) return false;
    fs::rename(*fromMeta, *toMeta, ec);
    if (ec) return false;
    RemoveEmptyParents(from);
    return true;
}

void AssetCache::RemoveEmptyParents(std::string_view path) const {
    std::optional<fs::path> full = FullPath(path);
    if (!full) return;
    std::error_code ec;
    const fs::path root = m_Root.lexically_normal();
    // The length test ends the walk when the root is spelled differently. With root "/data/",
    // "/data/Temp" is longer and is handled, but its parent "/data" is shorter than the root and
    // stops the loop.
    for (fs::path folder = full->parent_path().lexically_normal();
         folder != root && folder.string().size() > root.string().size(); folder = folder.parent_path()) {
        // A folder that cannot be read, or is already gone, sets the error and ends the walk too.
        if (IsLink(folder) || !fs::is_empty(folder, ec) || ec || !fs::remove(folder, ec)) return;
    }
}

std::set<std::string> AssetCache::ListFiles(std::string_view folder) const {
    std::set<std::string> files;
    std::optional<fs::path> full = FullPath(folder);
    std::error_code ec;
    if (!full || !fs::is_directory(fs::symlink_status(*full, ec))) return files;
    // An error during the walk ends it, and the names found so far are returned.
    for (auto it = fs::recursive_directory_iterator(*full, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // The regular-file test follows links, so the second test is needed to leave out links to
        // files. Names are made relative to the root, not to the folder, and can go straight back
        // into FullPath.
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            files.insert(it->path().lexically_relative(m_Root).generic_string());
    }
    return files;
}

std::set<std::string> AssetCache::ListRecords(std::string_view folder) const {
    std::set<std::string> records;
    const std::string_view suffix = MetaExtension;
    // "AssetBundles/a.meta" becomes "AssetBundles/a", the form ReadMeta and Remove take.
    for (const std::string& file : ListFiles(folder))
        if (file.size() > suffix.size() && file.ends_with(suffix))
            records.insert(file.substr(0, file.size() - suffix.size()));
    return records;
}

void AssetCache::Clean(const std::set<std::string>& keep, double now, double retention) const {
    // 1. Configured files: whatever is not the cache path of a configured variant goes.
    std::set<std::string> owned;
    // The list is a finished set, so deleting files inside the loop does not disturb the walk.
    for (const std::string& path : ListRecords(AssetCache::BundlesFolder)) {
        std::optional<AssetMetadata> meta = ReadMeta(path);
        if (meta && keep.contains(path)) {
            owned.insert(path + AssetCache::MetaExtension);
            owned.insert(path + meta->fileExtension);
            continue;
        }
        // The name for the log is built first, because Remove deletes the record that holds the
        // extension.
        const std::string file = path + (meta ? meta->fileExtension : std::string());
        Remove(path);
        Log::InfoFormat("Removed undefined assets resource from the cache: {0}", file);
    }
    // Files with no record (a download cut short) are no resource either.
    for (const std::string& file : ListFiles(AssetCache::BundlesFolder)) {
        if (owned.contains(file)) continue;
        // The full file name is passed as F here. With no record under that name, Remove deletes
        // the file itself and then any folders left empty.
        Remove(file);
        Log::InfoFormat("Removed undefined assets resource from the cache: {0}", file);
    }
    // 2. Temporary files unused for longer than the retention.
    std::set<std::string> fresh;
    for (const std::string& path : ListRecords(AssetCache::TemporaryFolder)) {
        std::optional<AssetMetadata> meta = ReadMeta(path);
        // A file at exactly the limit stays: with now 1000 and retention 100, lastUsed 900 is kept
        // and 899 goes. A record whose file is missing goes whatever its age.
        if (meta && now - meta->lastUsed <= retention && FileExists(path + meta->fileExtension)) {
            fresh.insert(path + AssetCache::MetaExtension);
            fresh.insert(path + meta->fileExtension);
            continue;
        }
        const std::string file = path + (meta ? meta->fileExtension : std::string());
        std::error_code ec;
        // These are deleted directly instead of through Remove, so emptied folders under the
        // temporary folder stay.
        for (const std::string& name : {file, path + AssetCache::MetaExtension})
            if (auto full = FullPath(name)) std::filesystem::remove(*full, ec);
        Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", file);
    }
    for (const std::string& file : ListFiles(AssetCache::TemporaryFolder)) {
        if (fresh.contains(file)) continue;
        std::error_code ec;
        if (auto full = FullPath(file)) std::filesystem::remove(*full, ec);
        Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", file);
    }
}

}  // namespace Vestra::Assets
