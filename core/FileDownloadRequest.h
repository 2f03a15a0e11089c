#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/FileUtility.h"

namespace Vestra::IO {

enum class FileDownloadStatusCode : int32_t {
    Success = 0,
    UnknownError = 1,
    Timeout = 2,
    FileSaveFailed = 100,
    NoSpaceOnDisk = 101,
    FileAlreadyExist = 102,
    BadWebRequest = 400,
    WebRequestCanceled = 401,
    ServerError = 500,
};

const char* ToString(FileDownloadStatusCode code);

// What a download is made from.
struct FileDownloadSettings {
    std::string url;
    std::string relativeSavePath;
    TargetDirectory target = TargetDirectory::PersistentDataPath;
    int32_t timeoutMilliseconds = 0;  // the whole transfer; 0 is no limit
    bool invokeOnMainThread = true;   // else the callbacks run on the transfer's thread
    bool overwrite = false;           // else an existing file fails with FileAlreadyExist
};

class FileDownloadRequest;

struct FileDownloadCallbacks {
    std::function<void(float progress)> onProgress{};  // 0 to 1
    std::function<void(const FileDownloadRequest&)> onSuccess{};
    std::function<void(const FileDownloadRequest&)> onFailure{};
};

namespace Detail {
struct DownloadState;
struct DownloaderShared;
}  // namespace Detail

// Handle to one file download made by FileDownloader; copies share it. Exactly one of success and
// failure is raised, once. Its accessors are safe from any thread.
class FileDownloadRequest {
public:
    FileDownloadRequest() = default;
    explicit FileDownloadRequest(std::shared_ptr<Detail::DownloadState> state) : m_State(std::move(state)) {}

    bool IsValid() const { return m_State != nullptr; }
    // False, with an error logged, when it was started before.
    bool Start();
    // Stops a running transfer, which then fails with WebRequestCanceled. False when none runs.
    bool Cancel();

    bool IsStarted() const;
    bool IsDone() const;
    bool IsSuccessful() const;
    FileDownloadStatusCode StatusCode() const;
    std::string Error() const;
    float Progress() const;
    // The HTTP status of the answer, 0 when none arrived.
    long HttpStatus() const;
    std::vector<std::pair<std::string, std::string>> ResponseHeaders() const;
    // First header with this name, compared without case ("Content-Type").
    std::optional<std::string> ResponseHeader(std::string_view name) const;

    const FileDownloadSettings& Settings() const;
    // Where the file is stored; empty when the save path was refused.
    std::filesystem::path FullSavePath() const;

private:
    std::shared_ptr<Detail::DownloadState> m_State;
};

}  // namespace Vestra::IO
