/*
 * Keeps one process-wide copy of the application's paths and batch-mode flag behind a mutex.
 * CacheRuntimeValues fills the four paths from the runtime's configuration, and the setters can
 * replace single values before or after that. Every read and write takes the same lock, so callers
 * need not be on the main thread.
 */
#include "core/Application.h"

#include <mutex>

#include "engine/core/Runtime.h"

namespace Vestra::Engine {

namespace {

struct Values {
    std::mutex mutex;
    std::string dataPath;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string streamingAssetsPath;
    bool isBatchMode = false;
};

// Built on the first call, which the language makes safe even when threads race for it.
Values& Cached() {
    static Values values;
    return values;
}

// The member pointer picks the path. The result is copied while the lock is still held, so the
// caller's string is unaffected by a later Set.
std::string Get(std::string Values::*field) {
    auto& v = Cached();
    std::lock_guard lock(v.mutex);
    return v.*field;
}

void Set(std::string Values::*field, std::string value) {
    auto& v = Cached();
    std::lock_guard lock(v.mutex);
    v.*field = std::move(value);
}

}  // namespace

void Application::CacheRuntimeValues() {
    if (const ::Engine::Runtime* runtime = ::Engine::Runtime::Current()) CacheRuntimeValues(*runtime);
}

void Application::CacheRuntimeValues(const ::Engine::Runtime& runtime) {
    const auto& config = runtime.Config();
    auto& v = Cached();
    // One lock covers all four assignments, so no reader sees a path half written. Earlier
    // overrides of the paths are replaced; isBatchMode is left as it was.
    std::lock_guard lock(v.mutex);
    v.dataPath = config.contentDirectory.generic_string();
    v.persistentDataPath = config.dataDirectory.generic_string();
    v.temporaryCachePath = (config.dataDirectory / "Cache").generic_string();
    v.streamingAssetsPath = (config.contentDirectory / "StreamingAssets").generic_string();
}

std::string Application::DataPath() { return Get(&Values::dataPath); }
std::string Application::PersistentDataPath() { return Get(&Values::persistentDataPath); }
std::string Application::TemporaryCachePath() { return Get(&Values::temporaryCachePath); }
std::string Application::StreamingAssetsPath() { return Get(&Values::streamingAssetsPath); }

bool Application::IsBatchMode() {
    auto& v = Cached();
    std::lock_guard lock(v.mutex);
    return v.isBatchMode;
}

void Application::SetDataPath(std::string path) { Set(&Values::dataPath, std::move(path)); }
void Application::SetPersistentDataPath(std::string path) { Set(&Values::persistentDataPath, std::move(path)); }
void Application::SetTemporaryCachePath(std::string path) { Set(&Values::temporaryCachePath, std::move(path)); }
void Application::SetStreamingAssetsPath(std::string path) { Set(&Values::streamingAssetsPath, std::move(path)); }

void Application::SetIsBatchMode(bool batchMode) {
    auto& v = Cached();
    std::lock_guard lock(v.mutex);
    v.isBatchMode = batchMode;
}

}  // namespace Vestra::Engine
