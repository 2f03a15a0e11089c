#pragma once
#include <cstdint>

#include "core/FileDownloadRequest.h"

namespace Vestra::Assets {

enum class AssetsRequestStatusCode : int32_t {
    Success = 0,
    UnknownError = 1,
    ResourceSaveFailed = 100,
    NoSpaceOnDisk = 101,
    ResourceLoadFailed = 200,
    BadWebRequest = 400,
    WebRequestCanceled = 401,
    AlreadyDownloading = 402,
    ClientClosedRequest = 499,
    ServerError = 500,
};

// The downloader's codes as the asset requests report them; a time-out is an unknown error.
AssetsRequestStatusCode MapDownloadStatus(IO::FileDownloadStatusCode code);

}  // namespace Vestra::Assets
