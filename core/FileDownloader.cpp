/*
 * Carries a download from Start to one final callback. Start checks the settings and hands the
 * transfer to the HTTP client; Classify turns the response into an Outcome, Deliver picks the
 * thread, and Finish stores the outcome and raises the callbacks. Checks that fail in Start skip
 * the client and go straight to Deliver. Handles, transfer callbacks and posted work share one
 * DownloadState, which refers to the downloader only weakly, so a kept request does not keep the
 * HTTP client alive.
 */
#include "core/FileDownloader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "logging/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/http/HttpClient.h"

namespace Vestra::IO {

namespace fs = std::filesystem;

namespace Detail {

struct DownloaderShared {
    DownloaderShared(FileUtility f, ::Engine::MainThreadQueue& queue, size_t maxConcurrent)
        : files(std::move(f)), mainThread(queue.GetHandle()), http(maxConcurrent) {}

    // Returns a copy, so the probe runs without probeMutex held and a transfer keeps the one it
    // started with.
    FileDownloader::FreeSpaceProbe Probe() {
        std::lock_guard lock(probeMutex);
        return probe;
    }

    FileUtility files;
    ::Engine::MainThreadQueue::Handle mainThread;  // a late answer after the run is dropped
    std::mutex probeMutex;
    FileDownloader::FreeSpaceProbe probe;
    ::Engine::HttpClient http;  // last: destroyed first, it cancels and joins its workers
};

struct Outcome {
    // Stays in force when an Outcome is built without a status, as for a downloader that is gone,
    // and is what StatusCode() answers before the end.
    FileDownloadStatusCode status = FileDownloadStatusCode::UnknownError;
    std::string error{};
    long httpStatus = 0;
    std::vector<std::pair<std::string, std::string>> headers{};
};

// The mutex guards the flags, fullPath, outcome and task. Settings, callbacks and downloader are
// written only in CreateRequest, before a handle exists, and are read without it; they must not
// change later.
struct DownloadState {
    FileDownloadSettings settings;
    FileDownloadCallbacks callbacks;
    std::weak_ptr<DownloaderShared> downloader;

    mutable std::mutex mutex;
    bool started = false;
    bool completed = false;  // the outcome is known (it may still be on its way to the main thread)
    // Set by Finish together with the outcome, so it can trail `completed` until the main thread
    // runs its queue.
    bool done = false;
    bool cancelRequested = false;
    fs::path fullPath;
    Outcome outcome;
    ::Engine::HttpTask task;
    std::atomic<float> progress{0};
    std::atomic<int64_t> expectedBytes{0};
    std::atomic<bool> progressPosted{false};
};

}  // namespace Detail

namespace {

using Detail::DownloadState;
using Detail::Outcome;
using StatePtr = std::shared_ptr<DownloadState>;

// The first call wins and later ones return at the `done` check. The callbacks run after the lock
// is released, because they receive a request whose accessors lock the same non-recursive mutex.
void Finish(const StatePtr& state, Outcome outcome) {
    const bool success = outcome.status == FileDownloadStatusCode::Success;
    {
        std::lock_guard lock(state->mutex);
        if (state->done) return;
        state->outcome = std::move(outcome);
        state->done = true;
    }
    if (success) state->progress = 1.f;
    FileDownloadRequest request(state);
    if (success) {
        // A listener hears exactly 1 before success even if the last transfer report was lower; a
        // failure leaves progress where it stood.
        if (state->callbacks.onProgress) state->callbacks.onProgress(1.f);
        if (state->callbacks.onSuccess) state->callbacks.onSuccess(request);
    } else if (state->callbacks.onFailure) {
        state->callbacks.onFailure(request);
    }
}

// Marks the outcome as known before handing it over, so Cancel answers false while Finish still
// waits in the queue. Without a queue, or when the main thread was not asked for, Finish runs
// right here on the calling thread.
void Deliver(const StatePtr& state, Outcome outcome, const ::Engine::MainThreadQueue::Handle* queue) {
    {
        std::lock_guard lock(state->mutex);
        state->completed = true;
    }
    if (state->settings.invokeOnMainThread && queue)
        queue->Post([state, outcome = std::move(outcome)]() mutable { Finish(state, std::move(outcome)); });
    else
        Finish(state, std::move(outcome));
}

void ReportProgress(const StatePtr& state, const ::Engine::MainThreadQueue::Handle* queue,
                    const ::Engine::HttpProgress& p) {
    const float fraction = float(p.Fraction());
    state->progress = fraction;
    // Kept for DiskFull, which compares it with the free space; 0 stands for a size the server did
    // not give.
    state->expectedBytes = p.expected.value_or(0);
    if (!state->callbacks.onProgress) return;
    if (!state->settings.invokeOnMainThread || !queue) {
        state->callbacks.onProgress(fraction);
        return;
    }
    if (state->progressPosted.exchange(true)) return;  // one pending report carries the latest value
    queue->Post([state] {
        // Cleared before the value is read: a report arriving from now on posts again. Clearing it
        // afterwards could lose an update that came between the read and the clear.
        state->progressPosted = false;
        {
            std::lock_guard lock(state->mutex);
            // A report still queued when the request ended is dropped, so progress does not follow
            // the final callback.
            if (state->done) return;
        }
        state->callbacks.onProgress(state->progress);
    });
}

// Tells a full disk from other write failures, first by the system's ENOSPC text in the error,
// then by free space. With 5000 bytes expected and 3000 free the disk counts as full; with an
// unknown size only 0 free bytes do. If the free space cannot be found, the answer is false.
bool DiskFull(const ::Engine::HttpResponse& response, const fs::path& file, const FileDownloader::FreeSpaceProbe& probe,
              int64_t expected) {
    if (response.errorMessage.find(std::strerror(ENOSPC)) != std::string::npos) return true;
    std::optional<uintmax_t> free;
    if (probe) {
        free = probe(file);
    } else {
        std::error_code ec;
        // Asks about the folder, since the file itself may not exist after a failed write.
        auto info = fs::space(file.parent_path(), ec);
        if (!ec) free = info.available;
    }
    return free && *free < std::max<uintmax_t>(1, expected > 0 ? uintmax_t(expected) : 0);
}

// Runs where the client reports completion, so the free-space probe can be called off the main
// thread. Status and headers are copied for failures too, so HttpStatus() and ResponseHeaders()
// also work after a 404.
Outcome Classify(const ::Engine::HttpResponse& response, const DownloadState& state, const fs::path& file,
                 const FileDownloader::FreeSpaceProbe& probe) {
    using enum FileDownloadStatusCode;
    Outcome o{.httpStatus = response.statusCode, .headers = response.headers};
    const std::string& url = state.settings.url;
    if (response.Succeeded()) {
        o.status = Success;
        return o;
    }
    o.error = response.errorMessage;
    switch (response.error) {
        case ::Engine::HttpError::None:
            // The exchange itself worked but the answer was no success: 503 gives ServerError, 404
            // BadWebRequest, and anything outside 400 to 599 UnknownError.
            o.status = response.statusCode >= 500 && response.statusCode < 600   ? ServerError
                       : response.statusCode >= 400 && response.statusCode < 500 ? BadWebRequest
                                                                                 : UnknownError;
            o.error = "HTTP " + std::to_string(response.statusCode) + " from " + url;
            break;
        case ::Engine::HttpError::Cancelled:
            o.status = WebRequestCanceled;
            o.error = "the download of " + url + " was cancelled";
            break;
        case ::Engine::HttpError::Timeout: o.status = Timeout; break;
        case ::Engine::HttpError::InvalidUrl: o.status = BadWebRequest; break;
        case ::Engine::HttpError::FileError:
            o.status = DiskFull(response, file, probe, state.expectedBytes) ? NoSpaceOnDisk : FileSaveFailed;
            break;
        default: o.status = UnknownError; break;
    }
    return o;
}

}  // namespace

const char* ToString(FileDownloadStatusCode code) {
    switch (code) {
        case FileDownloadStatusCode::Success: return "Success";
        case FileDownloadStatusCode::UnknownError: return "UnknownError";
        case FileDownloadStatusCode::Timeout: return "Timeout";
        case FileDownloadStatusCode::FileSaveFailed: return "FileSaveFailed";
        case FileDownloadStatusCode::NoSpaceOnDisk: return "NoSpaceOnDisk";
        case FileDownloadStatusCode::FileAlreadyExist: return "FileAlreadyExist";
        case FileDownloadStatusCode::BadWebRequest: return "BadWebRequest";
        case FileDownloadStatusCode::WebRequestCanceled: return "WebRequestCanceled";
        case FileDownloadStatusCode::ServerError: return "ServerError";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "an unknown status";
}

FileDownloader::FileDownloader(FileUtility files, ::Engine::MainThreadQueue& mainThread, size_t maxConcurrent)
    : m_Shared(std::make_shared<Detail::DownloaderShared>(std::move(files), mainThread, maxConcurrent)) {
    // Nothing downloads yet, so every part file in the writable folders is a killed download's.
    const FileLocations& where = m_Shared->files.Locations();
    for (const fs::path& folder : {where.persistentDataPath, where.cachePath}) {
        // An empty path means the location is not set, so there is nothing to sweep.
        if (folder.empty()) continue;
        if (size_t removed = ::Engine::HttpClient::RemoveStaleDownloads(folder))
            Log::Info(fmt::format("FileDownloader: removed {} unfinished download(s) under {}", removed, folder.string()));
    }
}

// Releases the only lasting owner of the shared part. A Start running on another thread holds it
// until it returns; a Start made later fails through onFailure.
FileDownloader::~FileDownloader() = default;

FileDownloadRequest FileDownloader::CreateRequest(FileDownloadSettings settings, FileDownloadCallbacks callbacks) {
    auto state = std::make_shared<DownloadState>();
    state->settings = std::move(settings);
    state->callbacks = std::move(callbacks);
    state->downloader = m_Shared;
    return FileDownloadRequest(std::move(state));
}

// Goes straight to the client and leaves each request's cancelRequested as it was.
void FileDownloader::CancelAll() { m_Shared->http.CancelAll(); }

// Affects transfers started afterwards; running ones hold their own copy.
void FileDownloader::SetFreeSpaceProbe(FreeSpaceProbe probe) {
    std::lock_guard lock(m_Shared->probeMutex);
    m_Shared->probe = std::move(probe);
}

const FileUtility& FileDownloader::Files() const { return m_Shared->files; }

// True means the request was accepted, not that a transfer began: a failed check is reported
// through onFailure, possibly before this returns. `started` is never reset, so another try needs
// a new request.
bool FileDownloadRequest::Start() {
    if (!m_State) return false;
    const FileDownloadSettings& settings = m_State->settings;
    {
        std::lock_guard lock(m_State->mutex);
        // Test and set share one lock, so of two threads calling Start together only one goes on.
        if (m_State->started) {
            Log::Error(fmt::format("FileDownloader: the download of {} has already been started", settings.url));
            return false;
        }
        m_State->started = true;
    }
    std::shared_ptr<Detail::DownloaderShared> shared = m_State->downloader.lock();
    if (!shared) {
        // The queue handle went with the downloader, so onFailure runs on the calling thread even
        // if the main thread was asked for.
        Deliver(m_State, {.error = "the downloader of " + settings.url + " is gone"}, nullptr);
        return true;
    }
    // The transfer callbacks keep this raw pointer. It holds because `http` is destroyed, and its
    // workers joined, before `mainThread`; reordering those members would leave it dangling.
    const ::Engine::MainThreadQueue::Handle* queue = &shared->mainThread;
    using enum FileDownloadStatusCode;
    if (settings.url.empty()) {
        Deliver(m_State, {.status = BadWebRequest, .error = "a download needs an address"}, queue);
        return true;
    }
    std::string error;
    std::optional<fs::path> full = shared->files.FullPath(settings.relativeSavePath, settings.target, &error);
    if (!full) {
        Deliver(m_State, {.status = FileSaveFailed, .error = "cannot save " + settings.url + ": " + error}, queue);
        return true;
    }
    std::error_code ec;
    // With `ec` a failed lookup does not throw and counts as no existing file.
    if (!settings.overwrite && fs::exists(*full, ec)) {
        Deliver(m_State, {.status = FileAlreadyExist, .error = full->string() + " already exists"}, queue);
        return true;
    }
    if (full->has_parent_path()) fs::create_directories(full->parent_path(), ec);
    {
        std::lock_guard lock(m_State->mutex);
        // Set only once the checks have passed, so FullSavePath() is also empty after
        // FileAlreadyExist.
        m_State->fullPath = *full;
    }

    // 2500 ms gives 2.5 s for both the transfer and connecting; 30000 ms gives 30 s with
    // connecting capped at 10 s. Zero or a negative value means no overall limit, but connecting
    // still gets 10 s.
    const double seconds = settings.timeoutMilliseconds > 0 ? settings.timeoutMilliseconds / 1000.0 : 0.0;
    ::Engine::HttpRequest request{.url = settings.url,
                                  .timeoutSeconds = seconds,
                                  .connectTimeoutSeconds = seconds > 0 ? std::min(seconds, 10.0) : 10.0,
                                  .downloadPath = *full};
    // Captured by the callbacks, so the state outlives the caller's handles while the transfer
    // runs.
    StatePtr state = m_State;
    ::Engine::HttpCallbacks callbacks{
        .onProgress = [state, queue](const ::Engine::HttpProgress& p) { ReportProgress(state, queue, p); },
        .onComplete =
            [state, queue, file = *full, probe = shared->Probe()](const ::Engine::HttpResponse& response) {
                Deliver(state, Classify(response, *state, file, probe), queue);
            }};
    ::Engine::HttpTask task = shared->http.Send(std::move(request), std::move(callbacks));
    bool cancel = false;
    {
        // A Cancel that came after `started` was set but before the task was stored could only
        // leave its flag; it is picked up here. The task is cancelled outside the lock, as its
        // completion takes the same mutex in Deliver.
        std::lock_guard lock(m_State->mutex);
        m_State->task = task;
        cancel = m_State->cancelRequested;
    }
    if (cancel) task.Cancel();
    return true;
}

bool FileDownloadRequest::Cancel() {
    if (!m_State) return false;
    ::Engine::HttpTask task;
    {
        std::lock_guard lock(m_State->mutex);
        // From `completed` on the outcome is fixed, even if its callback is still to come. True
        // means only that the cancel was passed on: a transfer that finishes first still reports
        // its own result.
        if (!m_State->started || m_State->completed) return false;
        m_State->cancelRequested = true;
        task = m_State->task;
    }
    if (task.IsValid()) task.Cancel();
    return true;
}

bool FileDownloadRequest::IsStarted() const {
    if (!m_State) return false;
    std::lock_guard lock(m_State->mutex);
    return m_State->started;
}

// With main-thread delivery this stays false after the transfer ends, until the queue has run
// Finish.
bool FileDownloadRequest::IsDone() const {
    if (!m_State) return false;
    std::lock_guard lock(m_State->mutex);
    return m_State->done;
}

bool FileDownloadRequest::IsSuccessful() const {
    if (!m_State) return false;
    std::lock_guard lock(m_State->mutex);
    return m_State->done && m_State->outcome.status == FileDownloadStatusCode::Success;
}

// UnknownError is also the answer before the end, so ask IsDone() first.
FileDownloadStatusCode FileDownloadRequest::StatusCode() const {
    if (!m_State) return FileDownloadStatusCode::UnknownError;
    std::lock_guard lock(m_State->mutex);
    return m_State->outcome.status;
}

std::string FileDownloadRequest::Error() const {
    if (!m_State) return "an empty download request";
    std::lock_guard lock(m_State->mutex);
    return m_State->outcome.error;
}

float FileDownloadRequest::Progress() const { return m_State ? m_State->progress.load() : 0.f; }

long FileDownloadRequest::HttpStatus() const {
    if (!m_State) return 0;
    std::lock_guard lock(m_State->mutex);
    return m_State->outcome.httpStatus;
}

std::vector<std::pair<std::string, std::string>> FileDownloadRequest::ResponseHeaders() const {
    if (!m_State) return {};
    std::lock_guard lock(m_State->mutex);
    return m_State->outcome.headers;
}

std::optional<std::string> FileDownloadRequest::ResponseHeader(std::string_view name) const {
    ::Engine::HttpResponse lookup;
    // Borrows the client's own header lookup on a copy, so the mutex is not held during the
    // search.
    lookup.headers = ResponseHeaders();
    return lookup.Header(name);
}

const FileDownloadSettings& FileDownloadRequest::Settings() const {
    // Gives an empty handle something lasting to refer to. For a valid one the reference lives
    // only as long as the shared state.
    static const FileDownloadSettings none;
    return m_State ? m_State->settings : none;
}

fs::path FileDownloadRequest::FullSavePath() const {
    if (!m_State) return {};
    std::lock_guard lock(m_State->mutex);
    return m_State->fullPath;
}

}  // namespace Vestra::IO
