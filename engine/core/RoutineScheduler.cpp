/*
 * Drives the coroutines that components start, resuming each when its wait is over. A new routine
 * runs at once up to its first wait. Arm then notes the frame and deadline, and the two passes of
 * a frame ask Ready before calling Advance. Awaited routines form a chain below the entry's root,
 * and the innermost one is resumed. Resumed code can start and stop routines, so ended entries are
 * only marked, and Compact erases them once m_Depth is back to 0.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

namespace {
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
// Nested frames are freed explicitly: Release() took each one from its Routine, so destroying the
// outer frame would not free it.
void DestroyChain(Routine::Handle h) {
    if (!h) return;
    DestroyChain(h.promise().child);
    h.destroy();
}
}  // namespace

// Leaves the owners' counts alone: Runtime declares m_Scenes after m_Routines, so the scenes are
// destroyed before this runs.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_Entries)
        if (!e.dead) DestroyChain(e.root);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    m_Entries.push_back({++m_NextId, &owner, routine.Release()});
    ++owner.m_RoutineCount;
    uint64_t id = m_NextId;
    ++m_Depth;
    Advance(m_Entries.back());  // may start more routines: entry references are not kept
    --m_Depth;
    Compact();
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : m_Entries)
        if (e.id == handle.id && !e.dead) Kill(e);
    Compact();
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.m_RoutineCount == 0) return;
    for (auto& e : m_Entries)
        if (e.owner == &owner && !e.dead) Kill(e);
    Compact();
}

void RoutineScheduler::Kill(Entry& e) {
    e.dead = true;
    ++m_Dead;
    if (e.owner) --e.owner->m_RoutineCount;
    DestroyChain(e.root);
    e.root = {};
}

void RoutineScheduler::Compact() {
    // Run walks m_Entries by index and resumed code can call Start or Stop, so erasing waits for
    // the outermost call.
    if (m_Depth > 0 || m_Dead == 0) return;
    std::erase_if(m_Entries, [](const Entry& e) { return e.dead; });
    m_Dead = 0;
}

void RoutineScheduler::Arm(Entry& e) {
    auto& p = Leaf(e.root).promise();
    e.frame = m_Clock.FrameCount();
    // With Time() at 2.0 and a wait of 0.5, the deadline is 2.5.
    if (p.waitKind == WaitKind::GameSeconds) e.deadline = m_Clock.Time() + p.waitSeconds;
    if (p.waitKind == WaitKind::RealSeconds) e.deadline = m_Clock.UnscaledTime() + p.waitSeconds;
}

bool RoutineScheduler::Ready(Entry& e, bool endOfFrame) const {
    auto& p = Leaf(e.root).promise();
    switch (p.waitKind) {
        case WaitKind::EndOfFrame: return endOfFrame;
        // Strictly later: a wait armed in frame 10 is ready in frame 11 at the earliest.
        case WaitKind::NextFrame: return !endOfFrame && m_Clock.FrameCount() > e.frame;
        case WaitKind::GameSeconds: return !endOfFrame && m_Clock.FrameCount() > e.frame && m_Clock.Time() >= e.deadline;
        case WaitKind::RealSeconds:
            return !endOfFrame && m_Clock.FrameCount() > e.frame && m_Clock.UnscaledTime() >= e.deadline;
        case WaitKind::Condition: return !endOfFrame && p.condition && (p.condition() != p.invert);
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::Advance(Entry& e) {
    const uint64_t id = e.id;
    // Searches by id, because a Start during resume() may grow the vector and invalidate pointers
    // to its entries.
    auto find = [&]() -> Entry* {
        for (auto& x : m_Entries)
            if (x.id == id) return x.dead ? nullptr : &x;
        return nullptr;
    };
    for (Entry* cur = &e; cur;) {
        Routine::Handle leaf = Leaf(cur->root);
        leaf.resume();  // may start or stop routines, so the entry is looked up again afterwards
        cur = find();
        if (!cur) return;
        leaf = Leaf(cur->root);
        auto& p = leaf.promise();
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                Log::Error("routine on '{}' failed: {}", cur->owner->GetGameObject().Name(), ex.what());
            } catch (...) {
                Log::Error("routine on '{}' failed", cur->owner->GetGameObject().Name());
            }
            // An error in a nested routine is not passed to its parent; the whole chain ends.
            Kill(*cur);
            return;
        }
        if (leaf.done()) {
            if (leaf == cur->root) {
                Kill(*cur);
                return;
            }
            // A nested routine finished: its parent carries on at once.
            Routine::Handle parent = cur->root;
            while (parent.promise().child != leaf) parent = parent.promise().child;
            // Unlinked first, or Leaf would walk into the destroyed frame.
            parent.promise().child = {};
            leaf.destroy();
            continue;
        }
        // Leaf finds the nested routine on the next turn. Awaiting an empty Routine leaves no
        // child, so the same routine is simply resumed again.
        if (p.waitKind == WaitKind::Child) continue;  // start the nested routine now
        Arm(*cur);
        return;
    }
}

void RoutineScheduler::Run(bool endOfFrame) {
    ++m_Depth;
    const size_t count = m_Entries.size();  // routines started during the pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        if (m_Entries[i].dead) continue;
        Component* owner = m_Entries[i].owner;
        // A disabled or inactive owner loses its routines for good; they are not paused.
        if (!owner->IsActiveAndEnabled()) {
            Kill(m_Entries[i]);
            continue;
        }
        if (Ready(m_Entries[i], endOfFrame)) Advance(m_Entries[i]);
    }
    --m_Depth;
    Compact();
}

void RoutineScheduler::RunFrame() { Run(false); }
void RoutineScheduler::RunEndOfFrame() { Run(true); }

}  // namespace Engine
