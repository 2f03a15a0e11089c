/*
 * Unpacks a tar archive, compressed or not, into a map from entry path to bytes. FromFile checks
 * the file's size, reads it whole and hands the bytes to FromBytes, which walks the archive header
 * by header, asks SafeEntryPath whether each regular file's name is acceptable and copies its data
 * out. A refused entry is skipped with a warning, while damage, truncation or too much data gives
 * up the whole archive and returns null. Lookups afterwards touch just the map, so the source
 * bytes need not outlive loading.
 */
#include "engine/media/AssetArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace Engine {

namespace {

// Bounds what one archive may hold in memory, whatever its headers claim.
constexpr int64_t kMaxArchiveBytes = int64_t{512} << 20;

// Owns the libarchive handle, so each early return in FromBytes frees it.
struct ArchiveReader {
    archive* a = archive_read_new();
    ~ArchiveReader() { archive_read_free(a); }
};

}  // namespace

// Leading "./" goes first, so that ".//etc/x" turns into "/etc/x" and is then caught as absolute.
// Entry strips the same prefix, which keeps stored and requested paths alike.
std::optional<std::string> AssetArchive::SafeEntryPath(std::string_view name, std::string& why) {
    while (name.starts_with("./")) name.remove_prefix(2);
    if (name.empty()) {
        why = "empty name";
        return std::nullopt;
    }
    // Backslashes and a colon in second place count too, so "C:x" is refused on every platform.
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':')) {
        why = "absolute name";
        return std::nullopt;
    }
    // Compares whole path parts: "a/../b" yields "a", then "..", and is refused, while "a..b/c"
    // passes. A trailing separator leaves an empty last part, which is harmless and ends the loop.
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") {
            why = "name leaves the archive (\"..\")";
            return std::nullopt;
        }
        start = end + 1;
    }
    return std::string(name);
}

std::shared_ptr<AssetArchive> AssetArchive::FromBytes(std::string name, std::span<const uint8_t> bytes) {
    ArchiveReader reader;
    archive_read_support_format_tar(reader.a);
    archive_read_support_format_gnutar(reader.a);
    // The filters undo compression, so a gzipped tar reads like a plain one; the formats stay
    // limited to tar.
    archive_read_support_filter_all(reader.a);
    if (bytes.empty() || archive_read_open_memory(reader.a, bytes.data(), bytes.size()) != ARCHIVE_OK) {
        Log::Error("asset archive '{}': cannot be read ({})", name,
                   bytes.empty() ? "no bytes" : archive_error_string(reader.a) ? archive_error_string(reader.a) : "unknown format");
        return nullptr;
    }
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<AssetArchive> result(new AssetArchive(name));
    int64_t total = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.a, &entry);
        if (status == ARCHIVE_EOF) break;
        // libarchive's codes fall as trouble grows, so an ARCHIVE_WARN header still gives a usable
        // entry and only worse ones end the load.
        if (status < ARCHIVE_WARN) {
            const char* error = archive_error_string(reader.a);
            Log::Error("asset archive '{}': damaged ({})", name, error ? error : "bad header");
            return nullptr;
        }
        const char* rawName = archive_entry_pathname(entry);
        // A missing name becomes "", which SafeEntryPath refuses as empty.
        const std::string entryName = rawName ? rawName : "";
        const auto type = archive_entry_filetype(entry);
        // Directories need no record, since each file is kept under its full path.
        if (type == AE_IFDIR) continue;
        std::string why;
        std::optional<std::string> path;
        // Links are tested before the type because a hard link can carry a regular file's type.
        if (archive_entry_symlink(entry) || archive_entry_hardlink(entry) || type == AE_IFLNK)
            why = "link";
        else if (type != AE_IFREG)
            why = "not a regular file";
        else
            path = SafeEntryPath(entryName, why);
        if (!path) {
            Log::Warning("asset archive '{}': entry '{}' refused: {}", name, entryName, why);
            continue;
        }
        const int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        // Checked before the buffer is allocated, so a header cannot demand more than the limit.
        // With 500 MiB kept, a 20 MiB entry makes 520 and fails the whole archive; refused entries
        // do not count.
        if (size < 0 || total + size > kMaxArchiveBytes) {
            Log::Error("asset archive '{}': larger than {} bytes", name, kMaxArchiveBytes);
            return nullptr;
        }
        std::vector<uint8_t> data(static_cast<size_t>(size));
        size_t read = 0;
        // One call may deliver less than asked, so reading goes on until the entry is full; zero
        // or a negative result leaves it short and is reported below.
        while (read < data.size()) {
            const la_ssize_t n = archive_read_data(reader.a, data.data() + read, data.size() - read);
            if (n <= 0) break;
            read += static_cast<size_t>(n);
        }
        if (read != data.size()) {
            const char* error = archive_error_string(reader.a);
            Log::Error("asset archive '{}': entry '{}' is cut short ({})", name, entryName, error ? error : "truncated");
            return nullptr;
        }
        total += size;
        // When a path occurs twice the later entry replaces the earlier one, though both count
        // towards the total.
        result->m_Entries[*path] = std::move(data);
    }
    return result;
}

std::shared_ptr<AssetArchive> AssetArchive::FromFile(std::string name, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error) {
        Log::Error("asset archive '{}': cannot open {}", name, file.string());
        return nullptr;
    }
    // Limits the file as stored, before it is read into memory; FromBytes applies the same limit
    // again to the unpacked data.
    if (size > static_cast<uintmax_t>(kMaxArchiveBytes)) {
        Log::Error("asset archive '{}': {} is larger than {} bytes", name, file.string(), kMaxArchiveBytes);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<size_t>(in.gcount()) != bytes.size()) {
        Log::Error("asset archive '{}': cannot read {}", name, file.string());
        return nullptr;
    }
    return FromBytes(std::move(name), bytes);
}

// The span points into this archive's own storage, so it is valid only while the archive lives. An
// empty file gives an empty span, not none.
std::optional<std::span<const uint8_t>> AssetArchive::Entry(std::string_view path) const {
    while (path.starts_with("./")) path.remove_prefix(2);
    const auto it = m_Entries.find(path);
    if (it == m_Entries.end()) return std::nullopt;
    return std::span<const uint8_t>(it->second);
}

// Names come out sorted, as the map orders them.
std::vector<std::string> AssetArchive::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(m_Entries.size());
    for (const auto& [path, bytes] : m_Entries) names.push_back(path);
    return names;
}

}  // namespace Engine
