#pragma once
#include "engine/http/HttpProgress.h"
#include "engine/http/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Engine {

// What an HttpTask handle and the worker running its transfer share.
class HttpTaskState {
public:
    using CompletionCallback = std::function<void(const HttpResponse&)>;

    // Sets the flag and interrupts the transfer's wait for the network.
    void Cancel();
    bool IsCancelled() const { return m_Cancelled.load(std::memory_order_acquire); }

    // Installed by the worker while a transfer is waiting on sockets; an empty one removes it.
    // Cancel never calls a waker after it has been removed.
    void SetWaker(std::function<void()> waker);

    void SetProgress(int64_t received, int64_t expected);
    HttpProgress Progress() const;

    // Stores the response, runs the callback, and only then reports done.
    void Finish(HttpResponse response, const CompletionCallback& onComplete);
    bool IsDone() const;
    void Wait() const;
    bool WaitFor(double seconds) const;
    // Valid once IsDone().
    const HttpResponse& Response() const { return m_Response; }

private:
    std::atomic<bool> m_Cancelled{false};
    std::atomic<int64_t> m_Received{0};
    std::atomic<int64_t> m_Expected{-1};
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_DoneChanged;
    std::function<void()> m_Waker;
    bool m_Done = false;
    HttpResponse m_Response;
};

}  // namespace Engine
