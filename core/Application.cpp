/*
 * Keeps the application's paths, identifier and batch mode in a record owned by the current
 * runtime, so one run does not see another's values. CacheRuntimeValues fills the paths from the
 * configuration; until then they read empty. Getters and setters reach the record through Cached
 * and cope with its absence when no runtime is running.
 */
#include "core/Application.h"

#include "engine/core/Runtime.h"

namespace Vestra::Engine {

namespace {

// The running runtime's values: a restart caches its own.
struct Values {
    std::string dataPath;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string streamingAssetsPath;
    bool isBatchMode = false;
    // Caching leaves this and isBatchMode alone, so values set earlier in the run survive it.
    std::string identifier = Application::IDENTIFIER;
};

Values* Cached() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    return runtime ? &runtime->PerRun<Values>() : nullptr;
}

// The member pointer picks the field, so the four path getters share one null check.
std::string Get(std::string Values::*field) {
    Values* v = Cached();
    return v ? v->*field : std::string();
}

// Without a running runtime the value is dropped, not kept for the next run.
void Set(std::string Values::*field, std::string value) {
    if (Values* v = Cached()) v->*field = std::move(value);
}

}  // namespace

void Application::CacheRuntimeValues() {
    if (const ::Engine::Runtime* runtime = ::Engine::Runtime::Current()) CacheRuntimeValues(*runtime);
}

// Overwrites all four paths, so an override must be set after this call to last.
void Application::CacheRuntimeValues(const ::Engine::Runtime& runtime) {
    const auto& config = runtime.Config();
    Values* cached = Cached();
    if (!cached) return;
    Values& v = *cached;
    v.dataPath = config.contentDirectory.generic_string();
    v.persistentDataPath = config.dataDirectory.generic_string();
    // A data directory of "/data/app" gives "/data/app/Cache"; generic_string keeps the forward
    // slashes on every platform.
    v.temporaryCachePath = (config.dataDirectory / "Cache").generic_string();
    v.streamingAssetsPath = (config.contentDirectory / "StreamingAssets").generic_string();
}

std::string Application::DataPath() { return Get(&Values::dataPath); }
std::string Application::PersistentDataPath() { return Get(&Values::persistentDataPath); }
std::string Application::TemporaryCachePath() { return Get(&Values::temporaryCachePath); }
std::string Application::StreamingAssetsPath() { return Get(&Values::streamingAssetsPath); }

bool Application::IsBatchMode() {
    Values* v = Cached();
    return v && v->isBatchMode;
}

void Application::SetDataPath(std::string path) { Set(&Values::dataPath, std::move(path)); }
void Application::SetPersistentDataPath(std::string path) { Set(&Values::persistentDataPath, std::move(path)); }
void Application::SetTemporaryCachePath(std::string path) { Set(&Values::temporaryCachePath, std::move(path)); }
void Application::SetStreamingAssetsPath(std::string path) { Set(&Values::streamingAssetsPath, std::move(path)); }

// Does not go through Get, whose answer without a runtime is an empty string; here the default
// identifier is returned instead.
std::string Application::Identifier() {
    Values* v = Cached();
    return v ? v->identifier : std::string(IDENTIFIER);
}

void Application::SetIdentifier(std::string identifier) { Set(&Values::identifier, std::move(identifier)); }

void Application::SetIsBatchMode(bool batchMode) {
    if (Values* v = Cached()) v->isBatchMode = batchMode;
}

}  // namespace Vestra::Engine
