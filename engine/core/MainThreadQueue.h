#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {

// Work handed to the main thread from any thread; drained once per frame, in order.
// Nothing posted is lost or run twice; work posted while draining runs next frame.
// The queue belongs to one run: once closed (its runtime ending) pending work is dropped and
// later posts are refused, so nothing posted by one run ever runs in the next.
class MainThreadQueue {
    struct Shared {
        std::mutex mutex;
        std::vector<std::function<void()>> pending;
        bool closed = false;
        std::thread::id mainThread{};  // none until recorded
    };

public:
    // A copyable handle a worker keeps: it shares the queue's state, not the runtime, so a post
    // after the run has ended touches no freed memory and is dropped.
    class Handle {
    public:
        Handle() = default;
        // False when the work was dropped (no queue, or its run is over).
        bool Post(std::function<void()> work) const { return m_Shared && MainThreadQueue::Push(*m_Shared, std::move(work)); }
        bool IsOpen() const {
            if (!m_Shared) return false;
            std::lock_guard lock(m_Shared->mutex);
            return !m_Shared->closed;
        }
        // Whether the calling thread is the one recorded as this queue's main thread.
        bool IsMainThread() const {
            if (!m_Shared) return false;
            std::lock_guard lock(m_Shared->mutex);
            return m_Shared->mainThread != std::thread::id{} && m_Shared->mainThread == std::this_thread::get_id();
        }
        bool HasMainThread() const {
            if (!m_Shared) return false;
            std::lock_guard lock(m_Shared->mutex);
            return m_Shared->mainThread != std::thread::id{};
        }
        explicit operator bool() const { return m_Shared != nullptr; }
        bool operator==(const Handle& other) const { return m_Shared == other.m_Shared; }

    private:
        friend class MainThreadQueue;
        explicit Handle(std::shared_ptr<Shared> shared) : m_Shared(std::move(shared)) {}
        std::shared_ptr<Shared> m_Shared;
    };

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;
    ~MainThreadQueue() { Close(); }

    Handle GetHandle() const { return Handle(m_Shared); }
    // Records the calling thread as the one that drains this queue.
    void SetMainThread() {
        std::lock_guard lock(m_Shared->mutex);
        m_Shared->mainThread = std::this_thread::get_id();
    }
    bool HasMainThread() const {
        std::lock_guard lock(m_Shared->mutex);
        return m_Shared->mainThread != std::thread::id{};
    }
    bool Post(std::function<void()> work) { return Push(*m_Shared, std::move(work)); }
    size_t Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(m_Shared->mutex);
            batch.swap(m_Shared->pending);
        }
        for (auto& w : batch) w();
        return batch.size();
    }
    size_t PendingCount() const {
        std::lock_guard lock(m_Shared->mutex);
        return m_Shared->pending.size();
    }
    // Drops the pending work (its captures are destroyed here, on the closing thread) and
    // refuses every later post.
    void Close() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(m_Shared->mutex);
            m_Shared->closed = true;
            dropped.swap(m_Shared->pending);
        }
    }

private:
    static bool Push(Shared& shared, std::function<void()> work) {
        std::lock_guard lock(shared.mutex);
        if (shared.closed) return false;
        shared.pending.push_back(std::move(work));
        return true;
    }

    std::shared_ptr<Shared> m_Shared = std::make_shared<Shared>();
};

}  // namespace Engine
