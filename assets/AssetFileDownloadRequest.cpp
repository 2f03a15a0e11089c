/*
 * Downloads one file into the asset cache and writes the record that makes it usable there.
 * Request objects are handles to one shared state, so the handle passed to a callback shows the
 * same result as the caller's. Start clears the old record and starts the transfer, which ends in
 * OnDownloaded or OnFailed. OnDownloaded checks the result, gives the file its extension and
 * writes the record, and passes to OnFailed when a step does not work. Both store the outcome
 * before calling back, then drop the callbacks.
 */
#include "assets/AssetFileDownloadRequest.h"

#include <filesystem>
#include <system_error>

#include "logging/Log.h"

namespace Vestra::Assets {

namespace fs = std::filesystem;

// What all handles of one request share. The cache starts with an empty root only because it has
// no default constructor; the request's constructor replaces it.
struct AssetFileDownloadRequest::State {
    Settings settings;
    AssetFileDownloadCallbacks callbacks;
    AssetCache cache{fs::path()};
    IO::FileDownloadRequest download;
    bool started = false;
    bool done = false;
    bool successful = false;
    AssetsRequestStatusCode status = AssetsRequestStatusCode::UnknownError;
    std::string error;
    std::string location;
};

AssetFileDownloadRequest::AssetFileDownloadRequest(IO::FileDownloader& downloader, const AssetCache& cache,
                                                   Settings settings, AssetFileDownloadCallbacks callbacks)
    : m_State(std::make_shared<State>()) {
    m_State->settings = std::move(settings);
    m_State->callbacks = std::move(callbacks);
    m_State->cache = cache;
    // The state owns the download these callbacks are given to, so they hold it weakly. Once the
    // last handle is gone, lock() fails and they do nothing, which means a caller must keep a
    // handle to receive the result.
    std::weak_ptr<State> weak = m_State;
    m_State->download = downloader.CreateRequest(
        {.url = m_State->settings.url,
         .relativeSavePath = m_State->settings.relativeSavePath,
         .target = IO::TargetDirectory::PersistentDataPath,
         .timeoutMilliseconds = m_State->settings.timeoutMilliseconds,
         .invokeOnMainThread = true,
         .overwrite = true},
        {.onProgress =
             [weak](float progress) {
                 if (auto state = weak.lock(); state && state->callbacks.onProgress) state->callbacks.onProgress(progress);
             },
         .onSuccess = [weak](const IO::FileDownloadRequest& d) { if (auto s = weak.lock()) OnDownloaded(s, d); },
         .onFailure = [weak](const IO::FileDownloadRequest& d) { if (auto s = weak.lock()) OnFailed(s, d); }});
}

// Makes a request that is over from the start, with no transfer behind it. Setting both flags
// means Start only logs an error and never reaches the default-made download.
AssetFileDownloadRequest AssetFileDownloadRequest::Finished(std::string url, std::string location, bool successful,
                                                            AssetsRequestStatusCode status, std::string error) {
    AssetFileDownloadRequest request;
    request.m_State = std::make_shared<State>();
    request.m_State->settings.url = std::move(url);
    request.m_State->location = std::move(location);
    request.m_State->started = request.m_State->done = true;
    request.m_State->successful = successful;
    request.m_State->status = status;
    request.m_State->error = std::move(error);
    return request;
}

void AssetFileDownloadRequest::Start() {
    if (!m_State) return;
    // Done is tested before started, because a finished request normally has both set and should
    // get the message about being finalized.
    if (m_State->done) return Log::Error("The download process has already been finalized.");
    if (m_State->started) return Log::Error("The download process has already been started");
    m_State->started = true;
    // An outdated record must not describe the file the download replaces.
    std::error_code ec;
    if (auto meta = m_State->cache.FullPath(m_State->settings.relativeSavePath + AssetCache::MetaExtension))
        fs::remove(*meta, ec);
    m_State->download.Start();
}

// Only passes the wish on. The request becomes done through OnDownloaded or OnFailed, not here,
// and an empty handle answers false.
bool AssetFileDownloadRequest::Cancel() { return m_State && m_State->download.Cancel(); }

void AssetFileDownloadRequest::OnDownloaded(const std::shared_ptr<State>& state, const IO::FileDownloadRequest& download) {
    const Settings& s = state->settings;
    const AssetCache& cache = state->cache;
    std::optional<fs::path> stored = cache.FullPath(s.relativeSavePath);
    std::error_code ec;
    const long http = download.HttpStatus();
    // This comes before the file is looked at, because an error page can be saved like any other
    // body. 204 passes, 404 fails, and a status of 0 is not treated as an error.
    if (http != 0 && (http < 200 || http >= 300))
        return OnFailed(state, download, "HTTP " + std::to_string(http) + " from " + s.url,
                        AssetsRequestStatusCode::BadWebRequest);
    // On failure file_size returns the largest possible value, so the error must be tested before
    // the size is compared with the limit.
    const uintmax_t size = stored ? fs::file_size(*stored, ec) : 0;
    if (!stored || ec)
        return OnFailed(state, download, "the download of " + s.url + " left no file",
                        AssetsRequestStatusCode::ResourceSaveFailed);
    // A limit of zero or less means no limit, and a file of exactly the limit is accepted. The
    // check runs on the stored file, after the transfer.
    if (s.maxFileBytes > 0 && size > uintmax_t(s.maxFileBytes))
        return OnFailed(state, download,
                        "the download of " + s.url + " is larger than " + std::to_string(s.maxFileBytes) + " bytes",
                        AssetsRequestStatusCode::ResourceSaveFailed);
    const std::string type = download.ResponseHeader("Content-Type").value_or("");
    // The use time is the one given in the settings, not the moment the download ended. A missing
    // or unlisted content type leaves the extension empty.
    AssetMetadata meta{.fileVersion = s.requiredVersion,
                       .mimeType = type,
                       .fileExtension = AssetCache::ExtensionForContentType(type),
                       .url = s.url,
                       .lastUsed = s.now};
    const std::string finalPath = s.relativeSavePath + meta.fileExtension;
    std::optional<fs::path> target = cache.FullPath(finalPath);
    // "AssetBundles/a" served as image/png moves to "AssetBundles/a.png". With an empty extension
    // both paths are equal and no rename is needed.
    if (target && *target != *stored) fs::rename(*stored, *target, ec);
    std::string error;
    // The order of the tests matters: the record is written only once the file is in its final
    // place. It is stored under the path without the added extension, which is where
    // AssetCache::ReadMeta looks.
    if (!target || ec || !cache.WriteMeta(s.relativeSavePath, meta, &error)) {
        Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                         s.url, s.requiredVersion);
        return OnFailed(state, download, "Meta file cannot be created for non existing file: \"" + s.relativeSavePath + "\".",
                        AssetsRequestStatusCode::ResourceSaveFailed);
    }
    state->location = finalPath;
    state->done = state->successful = true;
    state->status = AssetsRequestStatusCode::Success;
    AssetFileDownloadRequest request;
    request.m_State = state;
    if (state->callbacks.onSuccess) state->callbacks.onSuccess(request);
    // Dropping the callbacks frees what they captured. A captured handle to this request would
    // otherwise keep the state alive through itself.
    state->callbacks = {};
}

// Serves failures of the transfer and those found by OnDownloaded. Without its own text or status
// it takes them from the download.
void AssetFileDownloadRequest::OnFailed(const std::shared_ptr<State>& state, const IO::FileDownloadRequest& download,
                                        std::string error, std::optional<AssetsRequestStatusCode> status) {
    const std::string& path = state->settings.relativeSavePath;
    state->cache.Remove(path);
    // A record named after the path without its extension goes too.
    if (size_t dot = path.rfind('.'); dot != std::string::npos && path.find('/', dot) == std::string::npos)
        state->cache.Remove(path.substr(0, dot));
    state->done = true;
    state->successful = false;
    state->status = status.value_or(MapDownloadStatus(download.StatusCode()));
    state->error = error.empty() ? download.Error() : std::move(error);
    AssetFileDownloadRequest request;
    request.m_State = state;
    if (state->callbacks.onFailure) state->callbacks.onFailure(request);
    state->callbacks = {};
}

// This and the other accessors that return a reference need a handle with state, as does
// RequiredVersion. The references point into the shared state and last as long as it does.
const IO::FileDownloadRequest& AssetFileDownloadRequest::FileDownloadRequest() const { return m_State->download; }
const std::string& AssetFileDownloadRequest::RelativeSavePath() const { return m_State->settings.relativeSavePath; }
uint32_t AssetFileDownloadRequest::RequiredVersion() const { return m_State->settings.requiredVersion; }
bool AssetFileDownloadRequest::IsDone() const { return m_State && m_State->done; }
bool AssetFileDownloadRequest::IsSuccessful() const { return m_State && m_State->successful; }
// UnknownError is also the value before the request ends, so it means a failure only once IsDone
// is true.
AssetsRequestStatusCode AssetFileDownloadRequest::StatusCode() const {
    return m_State ? m_State->status : AssetsRequestStatusCode::UnknownError;
}
// Returned by value, so that an empty handle can answer with an empty string.
std::string AssetFileDownloadRequest::Error() const { return m_State ? m_State->error : std::string(); }
const std::string& AssetFileDownloadRequest::DownloadedFileLocation() const { return m_State->location; }
const std::string& AssetFileDownloadRequest::FileUrl() const { return m_State->settings.url; }

}  // namespace Vestra::Assets
