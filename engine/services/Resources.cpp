/*
 * Turns a resource name into a file under one root folder and reads it as text, picture or mesh.
 * The three loaders go through Find, which logs a refusal or a miss and leaves the search itself
 * to Locate. Locate tries the extensions in order and checks where the file really lies. Picture
 * bytes from a file or from memory end in the same DecodePicture, which looks at the picture's
 * dimensions before it decodes the pixels.
 */
#include "engine/services/Resources.h"

#include <stb/stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
// The empty first entry makes an exact file name win: with both "a" and "a.txt" present, "a" is
// read.
constexpr const char* kTextExtensions[] = {"", ".txt", ".xml", ".json"};
constexpr const char* kPictureExtensions[] = {"", ".png", ".jpg", ".jpeg"};
constexpr const char* kMeshExtensions[] = {"", ".obj"};
// Beyond this a picture is refused before decoding: a bad download must not take gigabytes.
constexpr long long kMaxPicturePixels = 64ll * 1024 * 1024;

// Lists the extensions for the message in Find, leaving out the empty one: the text list gives
// ".txt, .xml, .json".
std::string Tried(std::span<const char* const> extensions) {
    std::string out;
    for (const char* e : extensions) {
        if (!*e) continue;
        if (!out.empty()) out += ", ";
        out += e;
    }
    return out;
}

// Binary mode keeps the bytes as stored, which pictures need. An empty file succeeds and leaves
// `out` empty.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}
}  // namespace

Resources::Resources(std::filesystem::path contentDirectory) : m_Root(std::move(contentDirectory) / "resources") {}

Resources::Resources(const Runtime& runtime) : Resources(runtime.Config().contentDirectory) {}

// The path constructor appends "resources", so the object is built from an empty path and its root
// is then replaced.
Resources Resources::AtRoot(std::filesystem::path root) {
    Resources resources{std::filesystem::path()};
    resources.m_Root = std::move(root);
    return resources;
}

// Judges the spelling alone, without touching the disk. A segment must equal ".." to be refused,
// so "a..b" passes, while "a/../b" is refused although it would stay inside.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos) return false;  // drive letters and URLs
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::span<const char* const> extensions) const {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(m_Root, ec);
    for (const char* extension : extensions) {
        // The extension is appended, not swapped in, so "v1.2" becomes "v1.2.obj" and keeps its
        // dot.
        const auto candidate = m_Root / (std::string(path) + extension);
        // A folder does not count: with a folder "Chair" beside "Chair.obj", the search goes on to
        // the file.
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        // A link inside the folder must not lead out of it either.
        const auto real = std::filesystem::weakly_canonical(candidate, ec);
        if (ec) continue;
        // Both sides have their links resolved by now, so the comparison is between real places.
        // With the root /c/resources, a link to /c/other/x.txt gives "../other/x.txt" and is
        // skipped; an empty result means no relative path exists.
        const auto rel = real.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") continue;
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path, std::span<const char* const> extensions,
                                                     const char* kind) const {
    // Locate makes this check too, but silently; making it here first lets the log tell a refused
    // path from a missing file.
    if (!IsSafePath(path)) {
        Log::Error("{} resource '{}' refused: the path must be relative and stay inside {}", kind, path,
                   m_Root.string());
        return std::nullopt;
    }
    auto file = Locate(path, extensions);
    if (!file)
        Log::Error("{} resource '{}' not found in {} (also tried {})", kind, path, m_Root.string(), Tried(extensions));
    return file;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto file = Find(path, kTextExtensions, "text");
    if (!file) return std::nullopt;
    std::string text;
    if (!ReadFile(*file, text)) {
        Log::Error("text resource '{}': cannot read {}", path, file->string());
        return std::nullopt;
    }
    return text;
}

std::optional<Picture> Resources::LoadPicture(std::string_view path) const {
    auto file = Find(path, kPictureExtensions, "picture");
    if (!file) return std::nullopt;
    std::string bytes;
    if (!ReadFile(*file, bytes)) {
        Log::Error("picture resource '{}': cannot read {}", path, file->string());
        return std::nullopt;
    }
    return DecodePicture(std::string_view(bytes), file->string());
}

std::optional<Mesh> Resources::LoadMesh(std::string_view path) const {
    auto file = Find(path, kMeshExtensions, "mesh");
    if (!file) return std::nullopt;
    std::string text, error;
    if (!ReadFile(*file, text)) {
        Log::Error("mesh resource '{}': cannot read {}", path, file->string());
        return std::nullopt;
    }
    auto mesh = Mesh::FromObj(text, file->string(), error);
    if (!mesh) Log::Error("mesh resource '{}' refused: {}", path, error);
    return mesh;
}

std::optional<Picture> Resources::DecodePicture(std::string_view bytes, std::string_view source) {
    return DecodePicture(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), source);
}

std::optional<Picture> Resources::DecodePicture(std::span<const uint8_t> bytes, std::string_view source) {
    // stb_image takes the length as an int, so a larger buffer must be turned away before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        Log::Error("picture '{}': {} bytes cannot be a picture", source, bytes.size());
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        Log::Error("picture '{}': not a PNG or JPEG picture ({})", source, stbi_failure_reason());
        return std::nullopt;
    }
    // Widened before multiplying, since 50000 x 50000 overflows an int. A picture of 8192 x 8192
    // is exactly at the limit and passes.
    if (static_cast<long long>(width) * height > kMaxPicturePixels) {
        Log::Error("picture '{}': {}x{} is larger than pictures may be", source, width, height);
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
    // count, so the copy below multiplies by 4 instead.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!data) {
        Log::Error("picture '{}': cannot decode ({})", source, stbi_failure_reason());
        return std::nullopt;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return picture;
}

}  // namespace Engine
