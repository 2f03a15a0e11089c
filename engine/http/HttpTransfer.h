#pragma once
#include "engine/http/HttpProgress.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace Engine {

class HttpTaskState;

using HttpProgressCallback = std::function<void(const HttpProgress&)>;

// Removes the temporary files of downloads killed before they finished ("<file>.<tag>.part")
// anywhere under `folder`; returns how many. Only for a folder no download is writing to now.
size_t RemoveStaleDownloadParts(const std::filesystem::path& folder);

// libcurl's process-wide setup, done once whichever thread asks first. False if it failed.
bool EnsureCurlInitialized();

// Runs one request to completion on the calling thread. The state supplies cancellation and
// receives progress; onProgress (may be empty) is called after every received chunk.
HttpResponse PerformHttpTransfer(const HttpRequest& request, HttpTaskState& state,
                                 const HttpProgressCallback& onProgress);

}  // namespace Engine
