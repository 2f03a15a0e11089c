#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Mesh.h"

namespace Engine {

class Runtime;

// A decoded picture: RGBA8, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    std::array<uint8_t, 4> PixelAt(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// Texts and pictures shipped under <content>/resources, named by a relative path without
// extension ("Android/AndroidConfiguration"). A path that could leave that folder is refused.
class Resources {
public:
    explicit Resources(std::filesystem::path contentDirectory);
    explicit Resources(const Runtime& runtime);
    // Resources named relative to another folder (the content folder itself, for the modules'
    // own data such as "Localization/nbidi").
    static Resources AtRoot(std::filesystem::path root);

    // Tries the path as given, then with .txt, .xml and .json.
    std::optional<std::string> LoadText(std::string_view path) const;
    // PNG or JPEG; tries the path as given, then with .png, .jpg and .jpeg.
    std::optional<Picture> LoadPicture(std::string_view path) const;
    // For picture bytes from elsewhere (a download); `source` names them in errors.
    static std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes,
                                                std::string_view source = "picture data");
    static std::optional<Picture> DecodePicture(std::string_view bytes, std::string_view source = "picture data");
    // An OBJ model ("Models/Chair"); tries the path as given, then with .obj. A fault is logged
    // with the file and line.
    std::optional<Mesh> LoadMesh(std::string_view path) const;

    // The file a path names, if any; logs nothing.
    std::optional<std::filesystem::path> Locate(std::string_view path, std::span<const char* const> extensions) const;
    // Whether a resource path stays inside the resources folder by its spelling.
    static bool IsSafePath(std::string_view path);
    const std::filesystem::path& Root() const { return m_Root; }

private:
    std::optional<std::filesystem::path> Find(std::string_view path, std::span<const char* const> extensions,
                                              const char* kind) const;
    std::filesystem::path m_Root;
};

}  // namespace Engine
