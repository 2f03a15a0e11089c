#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace Engine {

// Debug and sanitizer builds stop at a dereference of a dead handle instead of reading null.
#if !defined(NDEBUG) || defined(SALON_CHECKED_REFS)
inline constexpr bool kCheckedRefs = true;
#else
inline constexpr bool kCheckedRefs = false;
#endif

[[noreturn]] inline void DeadRefDereferenced(const char* type) {
    std::fprintf(stderr, "fatal: a handle to a destroyed or missing %s was dereferenced\n", type);
    std::abort();
}

// A handle to a scene object or component. It reads as none once the object is destroyed:
// `ref == nullptr` and `!ref` are then true, and Get() returns nullptr. It is made from a
// reference, or explicitly from a pointer (`Ref<T>(p)`, `RefTo(p)`), so a raw pointer never
// turns into a handle unseen.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) {
        if (object) {
            m_Life = static_cast<const Object*>(object)->Life();
            m_Ptr = object;
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (m_Life && m_Life->object) ? m_Ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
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
    T* Checked() const {
        T* object = Get();
        if constexpr (kCheckedRefs) {
            if (!object) DeadRefDereferenced(typeid(T).name());
        }
        return object;
    }

    std::shared_ptr<ObjectLife> m_Life;
    T* m_Ptr = nullptr;
};

// A handle to what `object` points at (none for null), its type deduced.
template <typename T>
Ref<T> RefTo(T* object) {
    return Ref<T>(object);
}

}  // namespace Engine
