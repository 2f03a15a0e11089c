#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

// What a suspended routine waits for.
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Child };

struct WaitForSeconds { float seconds; };           // game (scaled) time: stops at time scale 0
struct WaitForSecondsRealtime { float seconds; };   // unscaled time
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A C++20 coroutine run by the runtime on behalf of a component:
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
// A routine may co_await another Routine to run it to completion first.
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double waitUntil = 0;        // deadline for GameSeconds / RealSeconds, relative start until resolved
        float waitSeconds = 0;
        std::function<bool()> condition;
        bool invert = false;
        std::coroutine_handle<promise_type> child;  // a nested routine this one waits for
        std::coroutine_handle<promise_type> parent;
        bool started = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) { return Wait(WaitKind::NextFrame); }
        std::suspend_always await_transform(WaitForEndOfFrame) { return Wait(WaitKind::EndOfFrame); }
        std::suspend_always await_transform(WaitForSeconds w) {
            waitSeconds = w.seconds;
            return Wait(WaitKind::GameSeconds);
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            waitSeconds = w.seconds;
            return Wait(WaitKind::RealSeconds);
        }
        std::suspend_always await_transform(WaitUntil w) {
            condition = std::move(w.condition);
            invert = false;
            return Wait(WaitKind::Condition);
        }
        std::suspend_always await_transform(WaitWhile w) {
            condition = std::move(w.condition);
            invert = true;
            return Wait(WaitKind::Condition);
        }
        std::suspend_always await_transform(Routine&& nested) {
            child = nested.Release();
            return Wait(WaitKind::Child);
        }

    private:
        std::suspend_always Wait(WaitKind kind) {
            waitKind = kind;
            started = false;  // the scheduler resolves the deadline on first sight
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(m_Handle, {}); }
    bool Valid() const { return static_cast<bool>(m_Handle); }

private:
    void Destroy() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

}  // namespace Engine
