#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/FileDownloadRequest.h"
#include "core/FileUtility.h"

namespace Engine {
class MainThreadQueue;
}

namespace Vestra::IO {

// Makes file downloads over the engine's HTTP client into the target directories. Addresses come
// only from the callers (configuration). Destroying it cancels what still runs; requests made by
// it stay valid handles.
class FileDownloader {
public:
    // Free bytes on the disk holding a path, to tell a full disk from other failed writes.
    using FreeSpaceProbe = std::function<std::optional<uintmax_t>(const std::filesystem::path&)>;

    // `mainThread` receives the callbacks of requests that ask for the main thread.
    FileDownloader(FileUtility files, ::Engine::MainThreadQueue& mainThread, size_t maxConcurrent = 4);
    ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    // A request in waiting; Start() sends it.
    FileDownloadRequest CreateRequest(FileDownloadSettings settings, FileDownloadCallbacks callbacks = {});
    void CancelAll();
    void SetFreeSpaceProbe(FreeSpaceProbe probe);
    const FileUtility& Files() const;

private:
    std::shared_ptr<Detail::DownloaderShared> m_Shared;
};

}  // namespace Vestra::IO
