/*
 * Runs tweens and sequences out of a table of reusable slots. Update advances the top-level ones,
 * and Render turns a time into start, progress and callbacks. RenderPlain hands the progress to a
 * driver, while RenderSequence moves a playhead through MovePlayhead, which calls Render on the
 * children, so sequences can nest. Callbacks may end or start tweens, so the code after one checks
 * index and generation before going on. Ended slots wait in m_Ended until Collect clears them.
 * References to slots are held across callbacks, so growing m_Slots must not move its elements.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

// Time left below this is rounding dust from summed frame steps: the tween ends this frame.
constexpr double kEndTolerance = 1e-6;
constexpr const char* kSequenceLocked =
    "Sequence: items are added before it starts playing and never to one inside another; ignored";

// A very short looping tween on a long frame skips the loops beyond these (and their callbacks).
constexpr int64_t kMaxLoopsPerStep = 64;

struct LoopPoint {
    int64_t loop = 0;
    double local = 0;  // time into that loop
};

// The loop playing at `played`; a loop's exact end belongs to it, so its end value shows.
LoopPoint LoopAt(const TweenState& s, double played) {
    // With duration 2 and 3 loops, played 4 gives ceil(2) - 1 = loop 1 at local 2, its end, rather
    // than loop 2 at 0. Played 5 gives loop 2 at local 1. The clamp removes rounding from the
    // subtraction.
    const double d = s.duration;
    if (d <= 0 || played <= 0) return {};
    if (!s.Infinite() && played >= d * static_cast<double>(s.loops)) return {s.loops - 1, d};
    const auto loop = static_cast<int64_t>(std::ceil(played / d)) - 1;
    return {loop, std::clamp(played - static_cast<double>(loop) * d, 0.0, d)};
}

// Loop ends reached by `played`, leaving out the last one (reported with the completion).
int64_t LoopEnds(const TweenState& s, double played) {
    // With duration 2 and 3 loops, played 4 gives 2 and played 6 also gives 2, because the third
    // end belongs to Render.
    if (s.duration <= 0 || played <= 0) return 0;
    const auto ends = static_cast<int64_t>(std::floor(played / s.duration));
    return s.Infinite() ? ends : std::min<int64_t>(ends, s.loops - 1);
}

// Loops count from 0, so the second, fourth and so on run backwards, and a Yoyo tween with an even
// number of loops ends on its start value.
bool Backwards(const TweenState& s, int64_t loop) { return s.loopType == LoopType::Yoyo && loop % 2 == 1; }

// Linear progress in the direction the loop plays.
float Progress(const TweenState& s, LoopPoint p) {
    // A tween without duration counts as finished at once, which also avoids dividing by zero.
    const float t = s.duration > 0 ? static_cast<float>(p.local / s.duration) : 1.f;
    return Backwards(s, p.loop) ? 1.f - t : t;
}

// Where a sequence's children are at that point of its own timeline.
double Timeline(const TweenState& s, LoopPoint p) {
    // The linear case stays in doubles and so keeps precision that the float easing would lose on
    // a long timeline.
    if (s.ease == Ease::Linear) return Backwards(s, p.loop) ? s.duration - p.local : p.local;
    const float eased = Evaluate(s.ease, Progress(s, p));
    return eased == 1.f ? s.duration : eased * s.duration;
}

}  // namespace

TweenSystem::TweenSystem() : m_Life(std::make_shared<TweenSystemLife>(TweenSystemLife{this})) {}

// Handles share m_Life, so clearing the pointer makes them all inactive at once.
TweenSystem::~TweenSystem() { m_Life->system = nullptr; }

// Picks the runtime of the target's game object or of an owned component, and falls back to the
// current runtime for other targets, including null.
TweenSystem* TweenSystem::For(const Object* target) {
    Runtime* runtime = nullptr;
    if (auto* object = dynamic_cast<const GameObject*>(target)) runtime = &object->GetRuntime();
    else if (auto* component = dynamic_cast<const Component*>(target); component && component->HasOwner())
        runtime = &component->GetRuntime();
    if (!runtime) runtime = Runtime::Current();
    TweenSystem* system = runtime ? runtime->GetSystem<TweenSystem>() : nullptr;
    if (!system) Log::Error("Tween not started: the runtime has no TweenSystem (add it with AddSystem<TweenSystem>())");
    return system;
}

// A reused slot keeps the generation Collect left in it, so handles to its former tween do not
// match the new one.
uint32_t TweenSystem::Allocate(const Object* target) {
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    TweenState& s = m_Slots[index];
    s.alive = true;
    if (target) {
        s.targeted = true;
        s.target = target->Life();
    }
    m_Running.push_back({index, s.generation});
    return index;
}

// The driver does not read its start value here but at the first Render past the delay, so
// settings chained onto the returned handle still count.
Tween TweenSystem::Start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target) {
    const uint32_t index = Allocate(target);
    TweenState& s = m_Slots[index];
    s.driver = std::move(driver);
    s.duration = std::max(0.f, duration);
    return Handle(index);
}

// The wait is a tween without a driver and the callback is its OnComplete, so setting OnComplete
// on the handle replaces the call.
Tween TweenSystem::DelayedCall(float seconds, std::function<void()> callback, const Object* target) {
    const uint32_t index = Allocate(target);
    TweenState& s = m_Slots[index];
    s.duration = std::max(0.f, seconds);
    s.ease = Ease::Linear;
    s.onComplete = std::move(callback);
    return Handle(index);
}

// Linear by default, so items play at the times they were placed; another ease warps the whole
// timeline.
Sequence TweenSystem::CreateSequence(const Object* target) {
    const uint32_t index = Allocate(target);
    TweenState& s = m_Slots[index];
    s.isSequence = true;
    s.ease = Ease::Linear;
    return Sequence(Handle(index));
}

TweenState* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= m_Slots.size()) return nullptr;
    TweenState& s = m_Slots[index];
    return s.alive && s.generation == generation ? &s : nullptr;
}

// Unlike Resolve this does not check the range, so the index must come from the slot table.
bool TweenSystem::IsAlive(uint32_t index, uint32_t generation) const {
    const TweenState& s = m_Slots[index];
    return s.alive && s.generation == generation;
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    const ObjectLife* life = target.Life().get();
    int killed = 0;
    const size_t count = m_Slots.size();  // tweens started by OnKill handlers are not this call's
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_Slots[i].alive || m_Slots[i].target.get() != life) continue;
        ++killed;
        if (complete) CompleteSlot(i);
        // Does nothing if CompleteSlot already ended the tween; it is needed for infinite and
        // nested ones, which CompleteSlot skips.
        KillSlot(i, true);
    }
    return killed;
}

void TweenSystem::KillAll() {
    const size_t count = m_Slots.size();
    // Nested tweens are left to the KillSlot of their sequence, which ends them without running
    // their OnKill.
    for (uint32_t i = 0; i < count; ++i)
        if (m_Slots[i].alive && !m_Slots[i].nested) KillSlot(i, true);
}

bool TweenSystem::IsTweening(const Object& target) const {
    const ObjectLife* life = target.Life().get();
    return std::any_of(m_Slots.begin(), m_Slots.end(),
                       [&](const TweenState& s) { return s.alive && s.target.get() == life; });
}

// Entries of ended or nested tweens can stay in m_Running until Collect, so each one is checked. A
// sequence counts as one, whatever it contains.
size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(m_Running.begin(), m_Running.end(), [&](const Running& r) {
        const TweenState& s = m_Slots[r.index];
        return s.alive && s.generation == r.generation && !s.nested;
    }));
}

void TweenSystem::KillSlot(uint32_t index, bool notify) {
    TweenState& s = m_Slots[index];
    if (!s.alive) return;
    // The tween is marked dead and its generation raised before OnKill runs, so handles are
    // already inactive there and a second kill returns early. The slot is only queued, because
    // callers further up may still be using it.
    s.alive = false;
    ++s.generation;
    m_Ended.push_back(index);
    for (const SequenceItem& item : s.items)
        if (!item.callback && IsAlive(item.index, item.generation)) KillSlot(item.index, false);
    if (notify && s.onKill) {
        std::function<void()> callback = std::move(s.onKill);
        s.onKill = nullptr;
        callback();
    }
}

// Renders the final position with callbacks on, then ends the tween unless one of those callbacks
// already did. A dead target ends it without rendering or OnKill.
void TweenSystem::CompleteSlot(uint32_t index) {
    TweenState& s = m_Slots[index];
    if (!s.alive || s.nested || s.Infinite()) return;
    if (!s.TargetAlive()) {
        KillSlot(index, false);
        return;
    }
    const uint32_t generation = s.generation;
    Render(index, s.FullDuration(), true);
    if (IsAlive(index, generation)) KillSlot(index, true);
}

void TweenSystem::MakeFrom(uint32_t index) {
    TweenState& s = m_Slots[index];
    if (s.isSequence || s.begun) {
        Log::Warning("Tween.From ignored: the tween has already started or is a sequence");
        return;
    }
    s.from = true;
    if (!s.driver || !s.TargetAlive()) return;
    // Marking the tween as begun stops Render from calling Begin again, which would read the value
    // shown by the Apply below as the current one.
    s.begun = true;
    s.driver->Begin(s.relative, true);
    s.driver->Apply(0.f, 0.f);
}

void TweenSystem::AddToSequence(uint32_t sequence, Placement placement, double at, const Tween& child) {
    TweenState& s = m_Slots[sequence];
    if (s.begun || s.nested) {
        Log::Warning("{}", kSequenceLocked);
        return;
    }
    TweenState* c = child.Host() == this ? Resolve(child.m_Index, child.m_Generation) : nullptr;
    if (!c) return;  // a tween that already ended adds nothing
    if (child.m_Index == sequence || c->nested) {
        Log::Warning("Sequence: a tween goes into one sequence once, and a sequence not into itself; ignored");
        return;
    }
    if (c->Infinite()) {
        Log::Warning("Sequence: a tween with infinite loops plays once inside a sequence");
        c->loops = 1;
    }
    // From here Update skips the child, and Collect drops its entry from m_Running.
    c->nested = true;
    c->playing = true;
    c->atEnd = false;
    // Minus infinity differs from any time the playhead can give. With 0, a child placed at the
    // start would look already rendered when the playhead reaches 0.
    c->position = kBeforeStart;
    // Append a 2 s tween: start 0, length 2. Join a 3 s one: start 0 again, length 3. Append a 1 s
    // one: start 3, length 4. Lengths include each child's delay and loops.
    const double start = placement == Placement::Append ? s.duration
                         : placement == Placement::Join ? s.lastStart
                                                        : std::max(0.0, at);
    s.items.push_back({start, child.m_Index, child.m_Generation, {}});
    s.lastStart = start;
    s.duration = std::max(s.duration, start + c->FullDuration());
}

void TweenSystem::AddCallback(uint32_t sequence, double at, std::function<void()> callback) {
    TweenState& s = m_Slots[sequence];
    if (s.begun || s.nested) {
        Log::Warning("{}", kSequenceLocked);
        return;
    }
    // An item without a callback is read as a child tween, so an empty one must not be stored.
    if (!callback) return;
    const double start = at < 0 ? s.duration : at;
    s.items.push_back({start, 0, 0, std::move(callback)});
    s.lastStart = start;
    s.duration = std::max(s.duration, start);
}

void TweenSystem::AddInterval(uint32_t sequence, double seconds) {
    TweenState& s = m_Slots[sequence];
    if (s.begun || s.nested) {
        Log::Warning("{}", kSequenceLocked);
        return;
    }
    // A Join after an interval starts where the gap begins: with length 2 and an interval of 1, it
    // starts at 2 and the length becomes 3.
    s.lastStart = s.duration;
    s.duration += std::max(0.0, seconds);
}

void TweenSystem::OnTweens(Runtime& runtime) {
    const Clock& clock = runtime.GetClock();
    Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

void TweenSystem::Update(float gameDeltaTime, float realDeltaTime) {
    if (m_Updating) {
        Log::Error("TweenSystem.Update called from a tween callback; ignored");
        return;
    }
    m_Updating = true;
    const size_t count = m_Running.size();  // tweens started by callbacks now move from the next frame
    for (size_t i = 0; i < count; ++i) {
        // Copied, because a callback that starts a tween appends to m_Running and may move its
        // elements. Nothing is erased until Collect, so the indices stay valid during the loop.
        const Running r = m_Running[i];
        const TweenState& s = m_Slots[r.index];
        if (s.generation != r.generation || !s.alive || s.nested) continue;
        Advance(r.index, s.realTime ? realDeltaTime : gameDeltaTime);
    }
    m_Updating = false;
    Collect();
}

// Runs after the update loop, when no entry is being visited. The list of ended slots is swapped
// out first, so that tweens ended by a destructor go into a fresh m_Ended and are handled by the
// next pass.
void TweenSystem::Collect() {
    std::erase_if(m_Running, [&](const Running& r) {
        const TweenState& s = m_Slots[r.index];
        return !s.alive || s.generation != r.generation || s.nested;
    });
    // Dropping a slot's callbacks runs their captures' destructors, which may end more tweens.
    while (!m_Ended.empty()) {
        std::vector<uint32_t> ended;
        ended.swap(m_Ended);
        for (uint32_t index : ended) {
            const uint32_t generation = m_Slots[index].generation;
            m_Slots[index] = TweenState{};
            // The generation outlives the reset; starting again from 0 could make an old handle
            // match a later tween.
            m_Slots[index].generation = generation;
            m_Free.push_back(index);
        }
    }
}

void TweenSystem::Advance(uint32_t index, float dt) {
    TweenState& s = m_Slots[index];
    if (!s.playing) return;
    if (!s.TargetAlive()) {
        KillSlot(index, false);
        return;
    }
    // With no time passed nothing is rendered, so OnUpdate does not run while the time scale is 0.
    if (dt <= 0.f) return;
    double position = s.position + dt;
    // Snaps to the exact end: with a full duration of 1, a position of 0.9999999 becomes 1, so the
    // tween does not need another frame.
    if (!s.Infinite() && position >= s.FullDuration() - kEndTolerance) position = s.FullDuration();
    const uint32_t generation = s.generation;
    Render(index, position, true);
    if (IsAlive(index, generation) && s.atEnd) KillSlot(index, true);
}

// Puts a tween at a position that includes its delay. The order is fixed: read the start, show the
// value, OnUpdate, then OnStepComplete and OnComplete at the end. The caller does the killing, so
// a child that reached its end stays alive and its sequence can play it again.
void TweenSystem::Render(uint32_t index, double position, bool callbacks) {
    TweenState& s = m_Slots[index];
    const uint32_t generation = s.generation;
    const double previous = s.position;
    s.position = position;
    if (position < s.delay) {
        s.atEnd = false;
        // Nothing to show if the tween has not begun or was already before its start.
        if (!s.begun || previous < s.delay) return;
        // A sequence moved this child back before its start: it shows its start again.
        if (s.isSequence) MovePlayhead(index, kBeforeStart, false);
        else if (s.driver) s.driver->Apply(0.f, 0.f);
        return;
    }
    if (!s.begun) Begin(s);
    const double played = position - s.delay;
    const double before = std::max(0.0, previous - s.delay);
    if (s.isSequence) RenderSequence(index, before, played, callbacks);
    else RenderPlain(index, before, played, callbacks);
    if (!IsAlive(index, generation)) return;
    if (callbacks && !Fire(index, &TweenState::onUpdate)) return;
    const bool end = !s.Infinite() && position >= s.FullDuration();
    if (end && !s.atEnd) {
        // Set before the callbacks run, so a Complete() called from one of them does not report
        // the end twice.
        s.atEnd = true;
        if (callbacks && Fire(index, &TweenState::onStepComplete)) Fire(index, &TweenState::onComplete);
    } else if (!end) {
        // Leaving the end clears the flag, so a child replayed by a looping sequence reports its
        // completion again.
        s.atEnd = false;
    }
}

void TweenSystem::Begin(TweenState& s) {
    s.begun = true;
    if (s.isSequence)
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
    else if (s.driver)
        s.driver->Begin(s.relative, s.from);
}

void TweenSystem::RenderPlain(uint32_t index, double previous, double played, bool callbacks) {
    TweenState& s = m_Slots[index];
    if (s.driver) {
        const float t = Progress(s, LoopAt(s, played));
        s.driver->Apply(Evaluate(s.ease, t), t);
    }
    if (!callbacks || !s.onStepComplete) return;
    const int64_t ends = LoopEnds(s, played);
    // With duration 1 and 5 loops, a step from 0.5 to 2.5 goes from 0 to 2 ends and fires twice.
    // Moving backwards fires nothing.
    for (int64_t i = std::max(LoopEnds(s, previous), ends - kMaxLoopsPerStep); i < ends; ++i)
        if (!Fire(index, &TweenState::onStepComplete)) return;
}

void TweenSystem::RenderSequence(uint32_t index, double previous, double played, bool callbacks) {
    TweenState& s = m_Slots[index];
    const uint32_t generation = s.generation;
    const LoopPoint now = LoopAt(s, played);
    // Going back happens when an outer sequence rewinds this one; a single move to the new point
    // is enough.
    if (s.duration <= 0 || played < previous) {
        MovePlayhead(index, s.duration <= 0 ? 0.0 : Timeline(s, now), callbacks);
        return;
    }
    const LoopPoint was = LoopAt(s, previous);
    // Visits each loop in turn so that no items are skipped. With duration 2 and Restart, a step
    // from 1.5 to 4.5 plays loop 0 to its end, loop 1 in full and loop 2 up to 0.5.
    for (int64_t loop = std::max(was.loop, now.loop - kMaxLoopsPerStep); loop <= now.loop; ++loop) {
        if (loop > was.loop && s.loopType == LoopType::Restart) {
            // Rewinds the children with callbacks off. Yoyo needs no rewind, because its next loop
            // runs the timeline back from where the playhead is.
            MovePlayhead(index, kBeforeStart, false);
            if (!IsAlive(index, generation)) return;
        }
        const LoopPoint point = loop == now.loop ? now : LoopPoint{loop, s.duration};
        MovePlayhead(index, Timeline(s, point), callbacks);
        if (!IsAlive(index, generation)) return;
        // If the previous step stopped exactly on a loop's end, that end was reported then, and
        // the check on was.local keeps it from firing again.
        const bool ended = point.local >= s.duration && (loop > was.loop || was.local < s.duration);
        const bool last = !s.Infinite() && loop == s.loops - 1;
        if (callbacks && ended && !last && !Fire(index, &TweenState::onStepComplete)) return;
    }
}

void TweenSystem::MovePlayhead(uint32_t index, double to, bool callbacks) {
    TweenState& s = m_Slots[index];
    const uint32_t generation = s.generation;
    const double from = s.playhead;
    // Stored before any item runs, since a callback may end the sequence and return early.
    s.playhead = to;
    if (to == from) return;
    const bool forward = to > from;
    // Forward, earlier items first so a tween starts from where the one before it ended;
    // backward, later items first so the earliest start value is the one left showing.
    const size_t count = s.items.size();
    for (size_t k = 0; k < count; ++k) {
        SequenceItem& item = s.items[forward ? k : count - 1 - k];
        if (item.callback) {
            // The side being left is excluded and the side reached is included. A callback at 1
            // fires on a move from 0.5 to 1 but not on the next from 1 to 1.5. Minus infinity as
            // the starting point lets one at 0 fire.
            const bool crossed =
                forward ? item.start > from && item.start <= to : item.start >= to && item.start < from;
            if (callbacks && crossed) {
                item.callback();
                if (!IsAlive(index, generation)) return;
            }
            continue;
        }
        TweenState* child = Resolve(item.index, item.generation);
        // Rewinding past a child that has not begun must not start it, as that would read its
        // start value too early.
        if (!child || (!forward && !child->begun)) continue;
        if (!child->TargetAlive()) {
            KillSlot(item.index, false);
            continue;
        }
        const double full = child->FullDuration();
        double position = to - item.start;
        // Holding passed children at their full duration makes the next line skip them on later
        // moves, so they don't overwrite the value of a tween that follows them.
        if (position >= full - kEndTolerance) position = full;
        if (position == child->position) continue;
        Render(item.index, position, callbacks);
        if (!IsAlive(index, generation)) return;
    }
}

// Returns false when the callback ended the tween, telling the caller to stop; having no callback
// counts as success.
bool TweenSystem::Fire(uint32_t index, std::function<void()> TweenState::*callback) {
    TweenState& s = m_Slots[index];
    if (!(s.*callback)) return true;
    const uint32_t generation = s.generation;
    // Held outside the slot while it runs, so the callback may replace itself or end the tween.
    std::function<void()> run = std::move(s.*callback);
    s.*callback = nullptr;
    run();
    if (!s.alive || s.generation != generation) return false;
    // Put back only if the callback did not install a new one, which is kept instead.
    if (!(s.*callback)) s.*callback = std::move(run);
    return true;
}

}  // namespace Engine
