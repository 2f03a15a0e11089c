#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
// A dense number per type, handed out on first use; only names types, holds no run's state.
inline size_t NextPerRunTypeId() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
template <typename T>
size_t PerRunTypeId() {
    static const size_t id = NextPerRunTypeId();
    return id;
}
}  // namespace Detail

// The one-per-run objects of a runtime, by type: made on first use, destroyed with the runtime
// in reverse order of creation, so a later object may rely on an earlier one to its end.
// Main thread only.
class PerRunRegistry {
public:
    PerRunRegistry() = default;
    PerRunRegistry(const PerRunRegistry&) = delete;
    PerRunRegistry& operator=(const PerRunRegistry&) = delete;
    ~PerRunRegistry() { Clear(); }

    // The run's T, default-made on first use.
    template <typename T>
    T& Get() {
        if (T* found = TryGet<T>()) return *found;
        return Emplace<T>();
    }
    template <typename T>
    T* TryGet() const {
        const size_t id = Detail::PerRunTypeId<T>();
        return id < m_Slots.size() ? static_cast<T*>(m_Slots[id]) : nullptr;
    }
    // Makes the run's T from arguments; T must not exist yet.
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        const size_t id = Detail::PerRunTypeId<T>();
        if (id >= m_Slots.size()) m_Slots.resize(id + 1, nullptr);
        auto owned = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T& object = owned->value;
        m_Owned.push_back({id, std::move(owned)});
        m_Slots[id] = &object;
        return object;
    }
    size_t Count() const { return m_Owned.size(); }

    // Newest first; an object made by a destructor here goes too.
    void Clear() {
        while (!m_Owned.empty()) {
            Entry last = std::move(m_Owned.back());
            m_Owned.pop_back();
            m_Slots[last.id] = nullptr;
            last.holder.reset();
        }
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder final : HolderBase {
        template <typename... Args>
        explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    struct Entry {
        size_t id;
        std::unique_ptr<HolderBase> holder;
    };

    std::vector<void*> m_Slots;   // by type id
    std::vector<Entry> m_Owned;   // creation order
};

}  // namespace Engine
