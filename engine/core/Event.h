#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace Detail

// A move-only token: the handler stays subscribed while the token lives.
// Dropping it after the event itself is gone is safe.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventStateBase> state, uint64_t id) : m_State(std::move(state)), m_Id(id) {}
    Subscription(Subscription&& o) noexcept : m_State(std::move(o.m_State)), m_Id(std::exchange(o.m_Id, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Unsubscribe();
            m_State = std::move(o.m_State);
            m_Id = std::exchange(o.m_Id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (auto s = m_State.lock(); s && m_Id) s->Remove(m_Id);
        m_State.reset();
        m_Id = 0;
    }
    // Leaves the handler subscribed for the event's whole life.
    void Detach() {
        m_State.reset();
        m_Id = 0;
    }
    bool IsConnected() const { return m_Id != 0 && !m_State.expired(); }

private:
    std::weak_ptr<Detail::EventStateBase> m_State;
    uint64_t m_Id = 0;
};

// A multicast event. Handlers run in subscription order; a handler may unsubscribe itself or
// others, or subscribe new ones (which first hear the next invocation), during delivery.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_State(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        uint64_t id = ++m_State->nextId;
        m_State->slots.push_back({id, std::move(handler)});
        return Subscription(m_State, id);
    }

    void Invoke(Args... args) const {
        auto state = m_State;  // a handler may destroy the event's owner
        ++state->depth;
        const size_t count = state->slots.size();
        for (size_t i = 0; i < count && i < state->slots.size(); ++i) {
            if (state->slots[i].id == 0) continue;
            auto handler = state->slots[i].handler;  // the slot vector may grow during the call
            handler(args...);
        }
        if (--state->depth == 0) state->Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasSubscribers() const {
        for (auto& s : m_State->slots)
            if (s.id) return true;
        return false;
    }
    void Clear() {
        for (auto& s : m_State->slots) s.id = 0;
        m_State->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Handler handler;
    };
    struct State : Detail::EventStateBase {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int depth = 0;
        void Remove(uint64_t id) override {
            for (auto& s : slots)
                if (s.id == id) s.id = 0;
            Compact();
        }
        void Compact() {
            if (depth > 0) return;
            std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
        }
    };
    std::shared_ptr<State> m_State;
};

}  // namespace Engine
