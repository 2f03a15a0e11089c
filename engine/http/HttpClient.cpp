/*
 * Runs queued GET requests on worker threads that share one mutex-guarded queue. Send() adds a job
 * and may start a worker; WorkerLoop() moves it to the running list, performs the transfer
 * unlocked, then finishes its state.
 */
#include "engine/http/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/http/HttpTaskState.h"
#include "engine/http/HttpTransfer.h"

#include <algorithm>

namespace Engine {

HttpClient::HttpClient(std::size_t maxConcurrent)
    : m_MaxWorkers(std::max<std::size_t>(1, maxConcurrent)) {
    // libcurl's setup completes inside this constructor, so it is torn down after every client.
    if (!EnsureCurlInitialized()) Log::Error("HttpClient: libcurl global initialisation failed");
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    // Workers drain the queue; every job left in it is already cancelled and finishes at once.
    CancelAll();
    m_WorkAvailable.notify_all();
    for (auto& worker : m_Workers)
        worker.join();
}

HttpResponse HttpClient::Get(const HttpRequest& request) const {
    // This state stays local, so CancelAll() cannot reach a blocking Get() and PendingCount()
    // leaves it out.
    HttpTaskState state;
    return PerformHttpTransfer(request, state, nullptr);
}

HttpTask HttpClient::Send(HttpRequest request, HttpCallbacks callbacks) {
    auto state = std::make_shared<HttpTaskState>();
    {
        std::lock_guard lock(m_Mutex);
        m_Queue.push_back({state, std::move(request), std::move(callbacks)});
        // A notified worker still counts as idle until it wakes, hence the comparison with the
        // queue size: two jobs and one idle worker start a second one.
        if (m_Queue.size() > m_IdleWorkers && m_Workers.size() < m_MaxWorkers)
            m_Workers.emplace_back([this] { WorkerLoop(); });
    }
    m_WorkAvailable.notify_one();
    return HttpTask(std::move(state));
}

void HttpClient::CancelAll() {
    std::lock_guard lock(m_Mutex);
    for (auto& job : m_Queue)
        job.state->Cancel();
    for (auto& state : m_Running)
        state->Cancel();
}

std::size_t HttpClient::PendingCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Queue.size() + m_Running.size();
}

void HttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_Mutex);
            ++m_IdleWorkers;
            m_WorkAvailable.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            --m_IdleWorkers;
            // The wait ends with an empty queue only when stopping, so workers leave after the
            // queue is drained.
            if (m_Queue.empty()) return;
            job = std::move(m_Queue.front());
            m_Queue.pop_front();
            if (m_Stopping) job.state->Cancel();
            m_Running.push_back(job.state);
        }
        HttpResponse response =
            PerformHttpTransfer(job.request, *job.state, job.callbacks.onProgress);
        {
            std::lock_guard lock(m_Mutex);
            std::erase(m_Running, job.state);
        }
        // Runs without m_Mutex, which is not recursive, so onComplete can call Send() or
        // CancelAll() without deadlocking.
        job.state->Finish(std::move(response), job.callbacks.onComplete);
    }
}

std::size_t HttpClient::RemoveStaleDownloads(const std::filesystem::path& folder) {
    return RemoveStaleDownloadParts(folder);
}

}  // namespace Engine
