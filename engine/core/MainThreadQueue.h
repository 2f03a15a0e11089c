#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

// Work handed to the main thread from any thread; drained once per frame, in order.
// Nothing posted is lost or run twice; work posted while draining runs next frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(m_Mutex);
        m_Pending.push_back(std::move(work));
    }
    size_t Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(m_Mutex);
            batch.swap(m_Pending);
        }
        for (auto& w : batch) w();
        return batch.size();
    }
    size_t PendingCount() const {
        std::lock_guard lock(m_Mutex);
        return m_Pending.size();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::function<void()>> m_Pending;
};

}  // namespace Engine
