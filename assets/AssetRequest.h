#pragma once
#include <functional>
#include <string>

#include "assets/AssetFileDownloadRequest.h"
#include "assets/AssetRequestState.h"
#include "assets/AssetsRequestStatusCode.h"

namespace Vestra::Assets {

// What a load of a cached asset reports; the texture and archive requests add what they load.
// Lives on the main thread.
class AssetRequest {
public:
    virtual ~AssetRequest() = default;

    AssetFileDownloadRequest FileDownloadRequest;
    AssetRequestState State = AssetRequestState::Idle;
    bool IsDone = false;
    bool IsSuccessful = false;
    std::string Error;
    AssetsRequestStatusCode StatusCode = AssetsRequestStatusCode::Success;
    float Progress = 0;

    std::function<void(float)> onProgress{};
    std::function<void(AssetRequest&)> onFinished{};

    void SetProgress(float progress) {
        Progress = progress;
        if (onProgress) onProgress(progress);
    }
};

}  // namespace Vestra::Assets
