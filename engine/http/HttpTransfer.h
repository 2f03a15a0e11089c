#pragma once
#include "engine/http/HttpProgress.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

#include <functional>

namespace Engine {

class HttpTaskState;

using HttpProgressCallback = std::function<void(const HttpProgress&)>;

// libcurl's process-wide setup, done once whichever thread asks first. False if it failed.
bool EnsureCurlInitialized();

// Runs one request to completion on the calling thread. The state supplies cancellation and
// receives progress; onProgress (may be empty) is called after every received chunk.
HttpResponse PerformHttpTransfer(const HttpRequest& request, HttpTaskState& state,
                                 const HttpProgressCallback& onProgress);

}  // namespace Engine
