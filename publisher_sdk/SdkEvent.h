#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace Quillon::HyperCasual {

// A class-level event of the SDK. Subscribing and unsubscribing may happen on any thread: the
// handler list is replaced whole under a lock, and a raise works on the list it found.
template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkEvent() : m_State(std::make_shared<State>()) {}
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    [[nodiscard]] Engine::Subscription Subscribe(Handler handler) {
        std::lock_guard lock(m_State->mutex);
        const uint64_t id = ++m_State->nextId;
        auto next = std::make_shared<List>(*m_State->slots);
        next->push_back({id, std::make_shared<Handler>(std::move(handler))});
        m_State->slots = std::move(next);
        return Engine::Subscription(m_State, id);
    }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> slots;
        {
            std::lock_guard lock(m_State->mutex);
            slots = m_State->slots;
        }
        for (const auto& slot : *slots)
            if (m_State->IsSubscribed(slot.id)) (*slot.handler)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasSubscribers() const {
        std::lock_guard lock(m_State->mutex);
        return !m_State->slots->empty();
    }

private:
    struct Slot {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    using List = std::vector<Slot>;
    struct State : Engine::Detail::EventStateBase {
        mutable std::mutex mutex;
        std::shared_ptr<const List> slots = std::make_shared<List>();
        uint64_t nextId = 0;

        void Remove(uint64_t id) override {
            std::lock_guard lock(mutex);
            auto next = std::make_shared<List>(*slots);
            std::erase_if(*next, [id](const Slot& s) { return s.id == id; });
            slots = std::move(next);
        }
        // A handler dropped during a raise is not called afterwards in that raise.
        bool IsSubscribed(uint64_t id) const {
            std::lock_guard lock(mutex);
            for (const auto& s : *slots)
                if (s.id == id) return true;
            return false;
        }
    };
    std::shared_ptr<State> m_State;
};

// A class-level event that belongs to the running runtime: the static member only names the
// event, and each use resolves the run's own (a member of the per-run `Owner`), so a new run
// starts with no subscriber of the last. Uses resolve on the main thread; a token unsubscribes
// from any thread. With no runtime running, a subscription is empty and a raise does nothing.
template <typename Owner, typename... Args>
class RunSdkEvent {
public:
    using Member = SdkEvent<Args...> Owner::*;
    constexpr explicit RunSdkEvent(Member member) : m_Member(member) {}

    [[nodiscard]] Engine::Subscription Subscribe(typename SdkEvent<Args...>::Handler handler) const {
        SdkEvent<Args...>* event = Get();
        return event ? event->Subscribe(std::move(handler)) : Engine::Subscription();
    }
    void Invoke(Args... args) const {
        if (SdkEvent<Args...>* event = Get()) event->Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    bool HasSubscribers() const {
        SdkEvent<Args...>* event = Get();
        return event && event->HasSubscribers();
    }
    // The running runtime's event, or none.
    SdkEvent<Args...>* Get() const {
        Owner* owner = Engine::CurrentPerRun<Owner>();
        return owner ? &(owner->*m_Member) : nullptr;
    }

private:
    Member m_Member;
};

}  // namespace Quillon::HyperCasual
