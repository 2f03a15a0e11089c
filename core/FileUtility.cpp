/*
 * Resolves a path and target directory to a location on disk and performs file operations there.
 * The operations go through FullPath, which picks the root, checks the spelling and then checks
 * where links lead, so a refused path is never touched. Failures travel back through Fail, which
 * fills the optional error text. Reads and writes use AtomicFile, with the byte versions sharing
 * the text code. Methods change no members, so calls share only the file system.
 */
#include "core/FileUtility.h"

#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"

namespace Vestra::IO {

namespace fs = std::filesystem;

namespace {

// Always returns false, so a bool method can report and leave in one statement; a null error drops
// the text.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Whether `path` is `root` or below it, comparing whole segments.
bool IsInside(const fs::path& root, const fs::path& path) {
    // Segments are compared in step: "/data/app2" is not inside "/data/app", although the text
    // begins the same, because "app2" differs from "app".
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the trailing "" of "a/b/"
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

}  // namespace

const char* ToString(TargetDirectory target) {
    switch (target) {
        case TargetDirectory::Global: return "Global";
        case TargetDirectory::DataPath: return "DataPath";
        case TargetDirectory::PersistentDataPath: return "PersistentDataPath";
        case TargetDirectory::Cache: return "Cache";
        case TargetDirectory::StreamingAssets: return "StreamingAssets";
    }
    return "an unknown target directory";
}

FileLocations FileLocations::FromRuntime(const ::Engine::Runtime& runtime) {
    // Without a configured data directory, saves and cache go under the process's working
    // directory.
    const fs::path data = runtime.Config().dataDirectory.empty() ? fs::current_path() : runtime.Config().dataDirectory;
    const fs::path content = runtime.Config().contentDirectory;
    return {.dataPath = content,
            .persistentDataPath = data,
            .cachePath = data / "Cache",
            .streamingAssetsPath = content / "StreamingAssets"};
}

// An empty result means there is no root: Global, an unset location or an unknown value. FullPath
// handles Global before asking.
const fs::path& FileUtility::Root(TargetDirectory target) const {
    static const fs::path none;
    switch (target) {
        case TargetDirectory::DataPath: return m_Locations.dataPath;
        case TargetDirectory::PersistentDataPath: return m_Locations.persistentDataPath;
        case TargetDirectory::Cache: return m_Locations.cachePath;
        case TargetDirectory::StreamingAssets: return m_Locations.streamingAssetsPath;
        case TargetDirectory::Global: break;
    }
    return none;
}

// Looks only at the text and never at the disk; FullPath checks links separately.
bool FileUtility::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes path.size(), so the piece after the last slash is checked too. For "a/.."
    // the pieces are "a" at 0 and ".." at 2, which is refused. A name such as "a..b" passes, since
    // only a whole ".." segment counts.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (path.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Returns the joined path as spelled, not its canonical form. It creates nothing, and the file
// need not exist.
std::optional<fs::path> FileUtility::FullPath(std::string_view path, TargetDirectory target, std::string* error) const {
    if (path.empty()) {
        Fail(error, std::string("an empty path in ") + ToString(target));
        return std::nullopt;
    }
    if (target == TargetDirectory::Global) return fs::path(path);
    const fs::path& root = Root(target);
    if (root.empty()) {
        Fail(error, std::string("no ") + ToString(target) + " directory is set");
        return std::nullopt;
    }
    if (!IsSafeRelativePath(path)) {
        Fail(error, "the path '" + std::string(path) + "' leaves " + ToString(target));
        return std::nullopt;
    }
    fs::path full = root / fs::path(path);
    std::error_code ec1, ec2;
    // weakly_canonical resolves links in the part that exists and keeps the rest, so this also
    // works for files about to be written. The root is resolved as well; otherwise a root that is
    // itself reached through a link would never match.
    const fs::path realRoot = fs::weakly_canonical(root, ec1);
    const fs::path realFull = fs::weakly_canonical(full, ec2);
    if (!ec1 && !ec2 && !IsInside(realRoot, realFull)) {
        Fail(error, "the path '" + std::string(path) + "' leads out of " + ToString(target) + " through a link");
        return std::nullopt;
    }
    return full;
}

// False for folders and for refused paths, not just for missing files.
bool FileUtility::Exists(std::string_view path, TargetDirectory target) const {
    auto full = FullPath(path, target);
    std::error_code ec;
    return full && fs::is_regular_file(*full, ec);
}

bool FileUtility::Delete(std::string_view path, TargetDirectory target, std::string* error) const {
    auto full = FullPath(path, target, error);
    if (!full) return false;
    std::error_code ec;
    // Needed because fs::remove would delete an empty directory.
    if (fs::is_directory(*full, ec)) return Fail(error, "cannot delete " + full->string() + ": it is a directory");
    // A missing file makes fs::remove return false without setting ec, so that case ends in
    // success.
    fs::remove(*full, ec);
    if (ec) return Fail(error, "cannot delete " + full->string() + ": " + ec.message());
    return true;
}

bool FileUtility::Move(std::string_view from, std::string_view to, TargetDirectory target, std::string* error) const {
    return Move(from, target, to, target, error);
}

// Both paths are resolved before anything changes, so a refused destination leaves the source and
// the folders as they were.
bool FileUtility::Move(std::string_view from, TargetDirectory fromTarget, std::string_view to, TargetDirectory toTarget,
                       std::string* error) const {
    auto source = FullPath(from, fromTarget, error);
    if (!source) return false;
    auto destination = FullPath(to, toTarget, error);
    if (!destination) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*source, ec)) return Fail(error, "cannot move " + source->string() + ": no such file");
    if (destination->has_parent_path()) fs::create_directories(destination->parent_path(), ec);
    fs::rename(*source, *destination, ec);
    // A rename cannot cross file systems, so the file is copied instead. The source is removed
    // only after the copy succeeded, so a failed copy does not lose it.
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        fs::copy_file(*source, *destination, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::remove(*source, ec);
    }
    if (ec)
        return Fail(error, "cannot move " + source->string() + " to " + destination->string() + ": " + ec.message());
    return true;
}

std::optional<std::string> FileUtility::ReadText(std::string_view path, TargetDirectory target,
                                                 std::string* error) const {
    auto full = FullPath(path, target, error);
    if (!full) return std::nullopt;
    ::Engine::ReadResult read = ::Engine::AtomicFile(*full).Read();
    // An empty file gives an empty string, which differs from the none returned on failure.
    if (read.status == ::Engine::ReadStatus::Ok) return std::move(read.bytes);
    Fail(error, read.status == ::Engine::ReadStatus::Missing ? "no file " + full->string() : read.error);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> FileUtility::ReadBytes(std::string_view path, TargetDirectory target,
                                                           std::string* error) const {
    auto text = ReadText(path, target, error);
    if (!text) return std::nullopt;
    // Converts each char to its unsigned value, so a byte held as -1 becomes 255.
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool FileUtility::WriteText(std::string_view path, TargetDirectory target, std::string_view text,
                            std::string* error) const {
    return Write(path, target, text, error);
}

bool FileUtility::WriteBytes(std::string_view path, TargetDirectory target, const std::vector<uint8_t>& bytes,
                             std::string* error) const {
    // Views the bytes without copying them; an empty vector gives an empty view and so an empty
    // write.
    return Write(path, target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

// Shared by WriteText and WriteBytes. Parent folders are created first, since a new file needs an
// existing folder to go into.
bool FileUtility::Write(std::string_view path, TargetDirectory target, std::string_view bytes,
                        std::string* error) const {
    auto full = FullPath(path, target, error);
    if (!full) return false;
    std::error_code ec;
    if (full->has_parent_path()) fs::create_directories(full->parent_path(), ec);
    std::string why;
    if (!::Engine::AtomicFile(*full).Write(bytes, false, why)) return Fail(error, why);
    return true;
}

}  // namespace Vestra::IO
