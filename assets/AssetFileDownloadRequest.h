#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/AssetCache.h"
#include "assets/AssetsRequestStatusCode.h"
#include "core/FileDownloader.h"

namespace Vestra::Assets {

class AssetFileDownloadRequest;

struct AssetFileDownloadCallbacks {
    std::function<void(float progress)> onProgress{};
    std::function<void(const AssetFileDownloadRequest&)> onSuccess{};
    std::function<void(const AssetFileDownloadRequest&)> onFailure{};
};

// One file download into the cache, a handle copies share. The downloader stores the answer at
// the save path F (renamed there only when complete); it is kept only when 2xx and within the
// size cap, is then renamed to F + the extension of its content type, and its record written
// last, atomically: a stored file without a record is no cache entry. Its owner keeps a handle
// until the answer: a request nobody holds any more hears nothing.
class AssetFileDownloadRequest {
public:
    struct Settings {
        std::string url;
        std::string relativeSavePath;
        uint32_t requiredVersion = 1;
        int32_t timeoutMilliseconds = 0;
        int64_t maxFileBytes = 0;  // 0 is no cap
        double now = 0;            // recorded as the last use
    };

    AssetFileDownloadRequest() = default;
    AssetFileDownloadRequest(IO::FileDownloader& downloader, const AssetCache& cache, Settings settings,
                             AssetFileDownloadCallbacks callbacks);
    // One already finished, for an entry that needs no download.
    static AssetFileDownloadRequest Finished(std::string url, std::string location, bool successful,
                                             AssetsRequestStatusCode status, std::string error = {});

    bool IsValid() const { return m_State != nullptr; }
    // Copies of one request share it.
    const void* Id() const { return m_State.get(); }
    void Start();
    bool Cancel();

    const IO::FileDownloadRequest& FileDownloadRequest() const;
    const std::string& RelativeSavePath() const;
    uint32_t RequiredVersion() const;
    bool IsDone() const;
    bool IsSuccessful() const;
    AssetsRequestStatusCode StatusCode() const;
    std::string Error() const;
    // Relative path of the stored file, with its extension.
    const std::string& DownloadedFileLocation() const;
    const std::string& FileUrl() const;

private:
    struct State;
    static void OnDownloaded(const std::shared_ptr<State>& state, const IO::FileDownloadRequest& download);
    static void OnFailed(const std::shared_ptr<State>& state, const IO::FileDownloadRequest& download,
                         std::string error = {}, std::optional<AssetsRequestStatusCode> status = {});

    std::shared_ptr<State> m_State;
};

}  // namespace Vestra::Assets
