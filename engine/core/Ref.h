#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// A handle to a scene object or component. It reads as none once the object is destroyed:
// `ref == nullptr` and `!ref` are then true, and Get() returns nullptr.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            m_Life = static_cast<const Object*>(object)->Life();
            m_Ptr = object;
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (m_Life && m_Life->object) ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // A destroyed object compares equal to none.
    friend bool operator==(const Ref& r, std::nullptr_t) { return r.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    void Reset() {
        m_Life.reset();
        m_Ptr = nullptr;
    }

private:
    std::shared_ptr<ObjectLife> m_Life;
    T* m_Ptr = nullptr;
};

}  // namespace Engine
