#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

class Clock;
class Component;

// Runs every component's routines. Each entry is one started routine; when it awaits a nested
// routine, the nested one runs in its place until it finishes.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : m_Clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait, then keeps it until it finishes.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);

    // Resumes routines whose wait is over: the frame pass, then the end-of-frame pass.
    void RunFrame();
    void RunEndOfFrame();

    size_t Count() const { return m_Entries.size() - m_Dead; }

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle root;
        double deadline = 0;
        int64_t frame = 0;  // the frame it last suspended in
        bool dead = false;
    };
    void Run(bool endOfFrame);
    // Resumes the entry's innermost routine as long as its waits are already satisfied.
    void Advance(Entry& e);
    void Arm(Entry& e);
    bool Ready(Entry& e, bool endOfFrame) const;
    void Kill(Entry& e);
    void Compact();

    const Clock& m_Clock;
    std::vector<Entry> m_Entries;
    uint64_t m_NextId = 0;
    size_t m_Dead = 0;
    int m_Depth = 0;
};

}  // namespace Engine
