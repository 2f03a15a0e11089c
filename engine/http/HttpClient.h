#pragma once
#include "engine/http/HttpProgress.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/http/HttpTask.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class HttpTaskState;

// Both run on the worker thread that performs the transfer, never on the caller's thread:
// hand results to the main thread yourself. onComplete runs before the task reports done, so
// once Wait() returns it has finished. Neither may destroy the client.
struct HttpCallbacks {
    std::function<void(const HttpProgress&)> onProgress{};
    std::function<void(const HttpResponse&)> onComplete{};
};

// Plain GET over libcurl (http and https). Asynchronous requests run on a small pool of worker
// threads started on demand; destroying the client cancels every request and joins the pool.
class HttpClient {
public:
    explicit HttpClient(std::size_t maxConcurrent = 4);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Blocks the calling thread until done, failed or timed out.
    HttpResponse Get(const HttpRequest& request) const;
    // Queues the request; at most maxConcurrent transfers run at once.
    HttpTask Send(HttpRequest request, HttpCallbacks callbacks = {});
    // Cancels every queued and running request.
    void CancelAll();
    // Requests queued or transferring (a finished one may still be running its callback).
    std::size_t PendingCount() const;

    // A download writes "<file>.<tag>.part" and renames it into place once complete (file and
    // folder flushed first); a process killed meanwhile leaves the part behind. This removes
    // those anywhere under `folder` and returns how many: call it at start, before any download
    // into that folder begins.
    static std::size_t RemoveStaleDownloads(const std::filesystem::path& folder);

private:
    struct Job {
        std::shared_ptr<HttpTaskState> state;
        HttpRequest request;
        HttpCallbacks callbacks;
    };

    void WorkerLoop();

    std::size_t m_MaxWorkers;
    mutable std::mutex m_Mutex;
    std::condition_variable m_WorkAvailable;
    std::deque<Job> m_Queue;
    std::vector<std::shared_ptr<HttpTaskState>> m_Running;
    std::vector<std::thread> m_Workers;
    std::size_t m_IdleWorkers = 0;
    bool m_Stopping = false;
};

}  // namespace Engine
