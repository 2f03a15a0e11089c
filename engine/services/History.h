#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace Engine {

// The newest records of something, oldest first. When full, the oldest record goes, so a
// headless run that nobody reads cannot grow without bound.
template <typename T>
class History {
public:
    explicit History(size_t capacity = 256) : m_Capacity(capacity ? capacity : 1) {}

    void Push(T item) {
        if (m_Items.size() == m_Capacity) m_Items.pop_front();
        m_Items.push_back(std::move(item));
        ++m_Total;
    }
    // Everything held, oldest first, leaving the history empty.
    std::vector<T> Take() {
        std::vector<T> out(std::make_move_iterator(m_Items.begin()), std::make_move_iterator(m_Items.end()));
        m_Items.clear();
        return out;
    }
    template <typename Predicate>
    size_t EraseIf(Predicate predicate) {
        return std::erase_if(m_Items, predicate);
    }
    void Clear() { m_Items.clear(); }
    void SetCapacity(size_t capacity) {
        m_Capacity = capacity ? capacity : 1;
        while (m_Items.size() > m_Capacity) m_Items.pop_front();
    }

    size_t Capacity() const { return m_Capacity; }
    size_t Size() const { return m_Items.size(); }
    bool Empty() const { return m_Items.empty(); }
    // Every record ever pushed, including those that have since been dropped.
    uint64_t TotalCount() const { return m_Total; }
    const T& operator[](size_t index) const { return m_Items[index]; }
    const T& Back() const { return m_Items.back(); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

private:
    std::deque<T> m_Items;
    size_t m_Capacity;
    uint64_t m_Total = 0;
};

}  // namespace Engine
