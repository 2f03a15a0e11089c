#pragma once
#include <string>

namespace Engine {
class Runtime;
}

namespace Vestra::Engine {

// The application's paths, cached once from the engine runtime and overridable for tests.
// They belong to the running runtime (empty when none runs); main thread. Paths use "/".
//   DataPath            the content directory (the shipped, read-only data)
//   PersistentDataPath  the data directory (saves, configuration)
//   TemporaryCachePath  "Cache" under the data directory
//   StreamingAssetsPath "StreamingAssets" under the content directory
//   Identifier          the application's package identifier (IDENTIFIER unless set)
// Code inside namespace Vestra must name the engine as ::Engine once this header is seen.
class Application {
public:
    static constexpr bool ApplicationIsPlaying = true;
    static constexpr bool IsDevelopmentBuild = false;
    static constexpr const char* IDENTIFIER = "com.Tarvo.Brivella";

    // From the running runtime (Runtime::Current()); does nothing when none runs.
    static void CacheRuntimeValues();
    // Into the running runtime's values, read from `runtime`'s configuration.
    static void CacheRuntimeValues(const ::Engine::Runtime& runtime);

    static std::string DataPath();
    static std::string PersistentDataPath();
    static std::string TemporaryCachePath();
    static std::string StreamingAssetsPath();
    static bool IsBatchMode();
    static std::string Identifier();

    static void SetDataPath(std::string path);
    static void SetPersistentDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetIsBatchMode(bool batchMode);
    static void SetIdentifier(std::string identifier);
};

}  // namespace Vestra::Engine
