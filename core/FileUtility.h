#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Vestra::IO {

enum class TargetDirectory : int32_t {
    Global = 0,
    DataPath = 1,
    PersistentDataPath = 2,
    Cache = 3,
    StreamingAssets = 4
};

const char* ToString(TargetDirectory target);

// Where each target directory is on this device.
struct FileLocations {
    std::filesystem::path dataPath{};             // the application's shipped data
    std::filesystem::path persistentDataPath{};   // saves and caches that survive restarts
    std::filesystem::path cachePath{};            // the system may clear it
    std::filesystem::path streamingAssetsPath{};  // files packaged with the application

    // As Vestra::Engine::Application caches them: the content directory (and its "StreamingAssets")
    // for shipped files, the data directory (and its "Cache") for the rest.
    static FileLocations FromRuntime(const ::Engine::Runtime& runtime);
};

// File operations on paths relative to a target directory, with "/" between names. A relative
// path stays inside its target: an absolute path, a ".." segment, a "\" or a link leading out is
// refused with an error naming the path. Global paths are taken as given. Failures are answered
// (false or none) with the reason in `error`. Safe from any thread.
class FileUtility {
public:
    FileUtility() = default;
    explicit FileUtility(FileLocations locations) : m_Locations(std::move(locations)) {}

    const FileLocations& Locations() const { return m_Locations; }
    const std::filesystem::path& Root(TargetDirectory target) const;

    // Whether the spelling of a relative path keeps it inside its directory.
    static bool IsSafeRelativePath(std::string_view path);

    std::optional<std::filesystem::path> FullPath(std::string_view path, TargetDirectory target,
                                                  std::string* error = nullptr) const;
    bool Exists(std::string_view path, TargetDirectory target) const;
    // Deleting a file that is not there succeeds.
    bool Delete(std::string_view path, TargetDirectory target, std::string* error = nullptr) const;
    // Replaces the destination; creates its folders.
    bool Move(std::string_view from, std::string_view to, TargetDirectory target, std::string* error = nullptr) const;
    bool Move(std::string_view from, TargetDirectory fromTarget, std::string_view to, TargetDirectory toTarget,
              std::string* error = nullptr) const;

    std::optional<std::string> ReadText(std::string_view path, TargetDirectory target,
                                        std::string* error = nullptr) const;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path, TargetDirectory target,
                                                  std::string* error = nullptr) const;
    // Atomic replacement; creates the folders on the way.
    bool WriteText(std::string_view path, TargetDirectory target, std::string_view text,
                   std::string* error = nullptr) const;
    bool WriteBytes(std::string_view path, TargetDirectory target, const std::vector<uint8_t>& bytes,
                    std::string* error = nullptr) const;

private:
    bool Write(std::string_view path, TargetDirectory target, std::string_view bytes, std::string* error) const;

    FileLocations m_Locations;
};

}  // namespace Vestra::IO
