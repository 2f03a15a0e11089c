/*
 * Carries cancellation and progress between a task handle and the thread running its transfer,
 * then hands over the finished response. The cancel flag and the byte counts are atomics; one
 * mutex guards the waker and the done flag, and waiters sleep on a condition variable until Finish
 * sets done.
 */
#include "engine/http/HttpTaskState.h"

#include "engine/base/Log.h"

#include <chrono>
#include <exception>

namespace Engine {

void HttpTaskState::Cancel() {
    // The flag goes up before the waker is looked up, so a worker that installs its waker just too
    // late still finds the flag at its next check.
    m_Cancelled.store(true, std::memory_order_release);
    std::lock_guard lock(m_Mutex);
    if (m_Waker) m_Waker();
}

void HttpTaskState::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(m_Mutex);
    m_Waker = std::move(waker);
}

void HttpTaskState::SetProgress(int64_t received, int64_t expected) {
    m_Expected.store(expected, std::memory_order_relaxed);
    m_Received.store(received, std::memory_order_relaxed);
}

HttpProgress HttpTaskState::Progress() const {
    HttpProgress progress;
    progress.received = m_Received.load(std::memory_order_relaxed);
    int64_t expected = m_Expected.load(std::memory_order_relaxed);
    // A negative size means unknown, and progress.expected then keeps its default.
    if (expected >= 0) progress.expected = expected;
    return progress;
}

void HttpTaskState::Finish(HttpResponse response, const CompletionCallback& onComplete) {
    {
        std::lock_guard lock(m_Mutex);
        m_Response = std::move(response);
        m_Waker = nullptr;
    }
    // Nobody reads the response before done is set, so the callback can use it unlocked.
    if (onComplete) {
        try {
            // Done is still false here, so a callback that waits on this same task would never
            // return.
            onComplete(m_Response);
        } catch (const std::exception& e) {
            Log::Error("HTTP completion callback for {} threw: {}", m_Response.finalUrl, e.what());
        }
    }
    {
        std::lock_guard lock(m_Mutex);
        m_Done = true;
    }
    m_DoneChanged.notify_all();
}

bool HttpTaskState::IsDone() const {
    std::lock_guard lock(m_Mutex);
    return m_Done;
}

void HttpTaskState::Wait() const {
    std::unique_lock lock(m_Mutex);
    m_DoneChanged.wait(lock, [this] { return m_Done; });
}

bool HttpTaskState::WaitFor(double seconds) const {
    std::unique_lock lock(m_Mutex);
    return m_DoneChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [this] { return m_Done; });
}

}  // namespace Engine
