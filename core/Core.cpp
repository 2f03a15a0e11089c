/*
 * Orders the installed services, creates them, starts them one after another and later stops them
 * in reverse. Initialize settles the order and publishes the created services before the first one
 * starts, then hands over to InitializeNext. That loop pauses at a service that answers later and
 * resumes through OnAsyncInitialized. m_State and the entries' states steer the run, so an answer
 * that comes after they have moved on is dropped. A failed service leaves the lookup, and its
 * descriptor decides whether the whole start fails with it.
 */
#include "core/Core.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "core/CoreHost.h"
#include <fmt/format.h>

#include "logging/Log.h"
#include "engine/core/Runtime.h"

namespace Vestra {

using State = Detail::ServiceEntry::State;

// The seed lies at the same relative path as the stored file, under the content directory:
// contentDirectory/Core/config.json.
Core::Core(::Engine::Runtime& runtime)
    : m_Runtime(runtime),
      m_Config(runtime.Config().dataDirectory, runtime.Config().contentDirectory / Config::FILE_NAME),
      m_NativeProxies(runtime),
      m_Files(IO::FileLocations::FromRuntime(runtime)),
      m_Downloader(m_Files, runtime.MainThread()) {}

Core::~Core() { Deinitialize(); }

Core* Core::Current() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    return runtime ? runtime->GetSystem<Core>() : nullptr;
}

// An entry is identified by its first key. A new one is returned without keys, so the caller must
// add its own type first, before the next call reads keys.front(). The flag is false for a
// repeated type, whose existing entry is returned unchanged.
std::pair<Core::Entry&, bool> Core::AddEntry(std::type_index type, const std::string& name) {
    for (auto& entry : m_Entries)
        if (entry->keys.front().type == type) {
            Log::Warning(fmt::format("Core: {} is installed already", name));
            return {*entry, false};
        }
    // The entry is still added, but m_Order is worked out once, so the start never reaches it.
    if (m_State != StartState::NotStarted)
        Log::Error(fmt::format("Core: {} was installed after the framework started; it will not start", name));
    m_Entries.push_back(std::make_unique<Entry>());
    m_Entries.back()->descriptor.typeName = name;
    return {*m_Entries.back(), true};
}

// Returns the first match in install order, or -1. A reference with a type is matched by that
// alone; otherwise the full or the simple type name will do.
int Core::FindEntry(const ServiceReference& reference) const {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        for (const auto& key : m_Entries[i]->keys) {
            const bool match = reference.type
                                   ? key.type == *reference.type
                                   : key.name == reference.name || SimpleTypeName(key.name) == reference.name;
            if (match) return int(i);
        }
    return -1;
}

// Gives each entry a place, including those that cannot start, so that InitializeNext can report
// them in turn. Installed as A, B, C with A waiting for C, the result is B, C, A.
std::vector<size_t> Core::ResolveOrder() {
    const size_t count = m_Entries.size();
    // before[i] holds the indices that must be placed ahead of entry i.
    std::vector<std::vector<size_t>> before(count);
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *m_Entries[i];
        for (const auto& required : entry.descriptor.requiredServices) {
            int j = FindEntry(required);
            // A missing required service fails the entry, whereas a missing one in
            // initializeAfterServices is ignored, as it affects order alone.
            if (j < 0) {
                entry.state = State::Failed;
                entry.error = "it requires " + required.name + ", which is not installed";
            } else if (size_t(j) != i) {
                before[i].push_back(size_t(j));
            }
        }
        for (const auto& after : entry.descriptor.initializeAfterServices)
            if (int j = FindEntry(after); j >= 0 && size_t(j) != i) before[i].push_back(size_t(j));
    }
    // Install order, except that a service waits for those it names.
    std::vector<size_t> order;
    std::vector<bool> placed(count, false);
    while (order.size() < count) {
        bool progress = false;
        // Places one entry per pass and starts again from the front, so the earliest installed
        // service that is ready always goes next.
        for (size_t i = 0; i < count && !progress; ++i) {
            if (placed[i]) continue;
            if (std::all_of(before[i].begin(), before[i].end(), [&](size_t j) { return placed[j]; })) {
                placed[i] = progress = true;
                order.push_back(i);
            }
        }
        if (progress) continue;
        // No entry was ready, so the rest wait in a circle or behind one. They are placed as
        // failed, which also ends the outer loop.
        std::string stuck;
        for (size_t i = 0; i < count; ++i)
            if (!placed[i]) stuck += (stuck.empty() ? "" : ", ") + m_Entries[i]->descriptor.typeName;
        for (size_t i = 0; i < count; ++i) {
            if (placed[i]) continue;
            placed[i] = true;
            order.push_back(i);
            m_Entries[i]->state = State::Failed;
            m_Entries[i]->error = "its start order cannot be met: " + stuck + " wait for each other";
        }
    }
    return order;
}

// Builds the services in start order without starting them. One that fails here keeps its error
// until InitializeNext reaches it, and the others are still built.
void Core::CreateAll() {
    for (size_t index : m_Order) {
        Entry& entry = *m_Entries[index];
        if (entry.state == State::Failed) continue;
        if (!entry.create) {
            entry.state = State::Failed;
            entry.error = "it has no factory (it is constructible neither from Core& nor by default)";
            continue;
        }
        try {
            entry.create(*this, entry);
        } catch (const std::exception& e) {
            entry.state = State::Failed;
            entry.error = std::string("its construction failed: ") + e.what();
            continue;
        }
        if (!entry.object) {
            entry.state = State::Failed;
            entry.error = "its factory made none";
            continue;
        }
        entry.state = State::Created;
        // Published before any service starts, so a service can find another during its own start;
        // that other one may not be initialised yet.
        Publish(entry);
    }
}

void Core::Publish(const Entry& entry) {
    std::lock_guard lock(m_LookupMutex);
    for (const auto& key : entry.keys) {
        // emplace keeps an existing registration, so the service earlier in the start order holds
        // a shared key. The upcast stores the pointer that fits the key's type.
        auto [it, added] = m_Lookup.emplace(key.type, key.upcast(entry.object));
        if (!added)
            Log::Warning(fmt::format("Core: {} is registered already; {} is not reachable by it", key.name,
                                     entry.descriptor.typeName));
    }
}

void Core::Unpublish(const Entry& entry) {
    if (!entry.object) return;
    std::lock_guard lock(m_LookupMutex);
    for (const auto& key : entry.keys) {
        auto it = m_Lookup.find(key.type);
        // The key may belong to another service that was published first, so it is erased only if
        // it points to this object.
        if (it != m_Lookup.end() && it->second == key.upcast(entry.object)) m_Lookup.erase(it);
    }
}

void Core::CreateHost() {
    ::Engine::GameObject& host = m_Runtime.CreateGameObject(HOST_OBJECT_NAME);
    // Keeps the host object when a scene load clears the others.
    m_Runtime.DontDestroyOnLoad(host);
    host.AddComponent<CoreHost>();
}

void Core::Initialize(std::function<void(bool success)> done) {
    if (m_State != StartState::NotStarted) {
        Log::Warning("Core: Initialize() runs once; this call is ignored");
        // A repeated call made while the start is still running hears false, as the outcome is not
        // known yet.
        if (done) done(m_State == StartState::Initialized);
        return;
    }
    m_State = StartState::Starting;
    m_Done = std::move(done);
    // The thread that calls Initialize counts as the main thread when later answers are sorted by
    // thread.
    m_MainThread = std::this_thread::get_id();
    CreateHost();
    m_Order = ResolveOrder();
    CreateAll();
    m_Next = 0;
    InitializeNext();
}

// An entry usually takes two turns of the loop: one starts it, the next reads the resulting state
// and advances m_Next. An async service that has not answered by the second turn ends the loop
// with m_Next still on it, and its answer enters here again.
void Core::InitializeNext() {
    m_InStartLoop = true;
    while (m_State == StartState::Starting && m_Next < m_Order.size()) {
        const size_t index = m_Order[m_Next];
        Entry& entry = *m_Entries[index];
        if (entry.state == State::Created)
            for (const auto& required : entry.descriptor.requiredServices) {
                // The index cannot be -1: an entry with a missing requirement was failed in
                // ResolveOrder and is not in the Created state.
                const Entry& other = *m_Entries[size_t(FindEntry(required))];
                if (other.state == State::Initialized) continue;
                entry.state = State::Failed;
                entry.error = "it requires " + other.descriptor.typeName + ", which did not start";
                break;
            }
        if (entry.state == State::Failed) {
            ++m_Next;
            // True means that the start has already been finished as failed and the services
            // stopped, so nothing more may run here.
            if (Fail(entry, entry.error)) return;
            continue;
        }
        if (entry.state == State::Initialized) {
            ++m_Next;
            continue;
        }
        if (entry.state == State::Initializing) {
            m_InStartLoop = false;  // the service's callback resumes the start
            return;
        }
        // Set before the call, because an async service may answer inside Initialize and
        // OnAsyncInitialized accepts an answer in this state only.
        entry.state = State::Initializing;
        try {
            if (entry.sync) {
                entry.sync->Initialize();
                entry.state = State::Initialized;
            } else {
                auto once = std::make_shared<std::atomic<bool>>(false);
                // Expires with this Core, so an answer delivered later does not touch a destroyed
                // object.
                std::weak_ptr<int> alive = m_Alive;
                const std::thread::id mainThread = m_MainThread;
                // A service may answer from another thread after the run has ended: the handle drops it then.
                ::Engine::MainThreadQueue::Handle queue = m_Runtime.MainThread().GetHandle();
                entry.async->Initialize([this, once, alive, mainThread, queue, index](bool success) {
                    // The first answer counts; the atomic exchange settles it even if two threads
                    // answer at once.
                    if (once->exchange(true)) return;
                    auto resume = [this, alive, index, success] {
                        if (alive.lock()) OnAsyncInitialized(index, success);
                    };
                    // An answer on the main thread is handled at once; one from another thread is
                    // posted, so entry states change on the main thread.
                    if (std::this_thread::get_id() == mainThread)
                        resume();
                    else
                        queue.Post(std::move(resume));
                });
            }
        } catch (const std::exception& e) {
            entry.state = State::Failed;
            entry.error = std::string("its initialisation failed: ") + e.what();
        } catch (...) {
            entry.state = State::Failed;
            entry.error = "its initialisation failed";
        }
    }
    m_InStartLoop = false;
    // A service may have ended the run from within its own start, and then there is no success to
    // report.
    if (m_State == StartState::Starting) FinishStart(true, {});
}

void Core::OnAsyncInitialized(size_t index, bool success) {
    Entry& entry = *m_Entries[index];
    // Drops answers that come after a stop, or after the service failed by throwing.
    if (m_State != StartState::Starting || entry.state != State::Initializing) return;
    entry.state = success ? State::Initialized : State::Failed;
    if (!success) entry.error = "its initialisation reported failure";
    // If the answer came from inside the service's Initialize, the running loop picks up the new
    // state; calling it here would nest a second loop.
    if (!m_InStartLoop) InitializeNext();
}

// Withdraws and reports a service that did not start. Returns true when this ended the whole
// start.
bool Core::Fail(Entry& entry, const std::string& why) {
    Unpublish(entry);
    const bool fatal = entry.descriptor.initialization.FailCoreInitializationOnServiceInitializationFail;
    Log::Error(fmt::format("Core: {} did not start: {}{}", entry.descriptor.typeName, why,
                           fatal ? "; the framework start fails" : ""));
    if (!fatal) return false;
    FinishStart(false, entry.descriptor.typeName + " did not start: " + why);
    return true;
}

void Core::FinishStart(bool success, const std::string& why) {
    m_InStartLoop = false;
    if (success) {
        // The state changes before the event, so its listeners already see a started framework.
        m_State = StartState::Initialized;
        InitializationSucceeded.Invoke();
    } else {
        StopStarted();
        m_State = StartState::Failed;
        InitializationFailed.Invoke(why);
    }
    // Emptied before it is called, so the callback cannot run a second time, even if it calls back
    // into Core.
    if (m_Done) std::exchange(m_Done, {})(success);
}

void Core::StopStarted() {
    // The reverse of the start order stops a service before those it waited for. Services still
    // initialising are stopped too; failed ones are skipped.
    for (auto it = m_Order.rbegin(); it != m_Order.rend(); ++it) {
        Entry& entry = *m_Entries[*it];
        if (entry.state != State::Initialized && entry.state != State::Initializing) continue;
        // Marked before the stop call, so a start answer that arrives during or after it is
        // ignored.
        entry.state = State::Deinitialized;
        // Copied because the stop may be answered after the entry is gone.
        const std::string name = entry.descriptor.typeName;
        try {
            if (entry.sync) {
                entry.sync->Deinitialize();
            } else {
                entry.async->Deinitialize([name](bool success) {
                    if (!success) Log::Warning(fmt::format("Core: {} reported a failed stop", name));
                });
            }
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Core: stopping {} failed: {}", name, e.what()));
        }
    }
    std::lock_guard lock(m_LookupMutex);
    // Cleared last, so services can still find each other while they stop.
    m_Lookup.clear();
}

// Does nothing before a start, after a failed one or on a second call, so the destructor can call
// it regardless. Stopping in mid-start skips WillDeinitialize and tells the waiting callback
// false.
void Core::Deinitialize() {
    if (m_State != StartState::Initialized && m_State != StartState::Starting) return;
    const bool wasStarting = m_State == StartState::Starting;
    if (!wasStarting) WillDeinitialize.Invoke();
    StopStarted();
    m_State = StartState::Deinitialized;
    if (wasStarting && m_Done) std::exchange(m_Done, {})(false);
}

// Empty until Initialize has settled the order; services that failed are listed as well.
std::vector<std::string> Core::StartOrder() const {
    std::vector<std::string> names;
    for (size_t index : m_Order) names.push_back(m_Entries[index]->descriptor.typeName);
    return names;
}

// Accepts a full or simple type name. An empty text means no recorded error or no such service.
std::string Core::ServiceError(const std::string& typeName) const {
    int index = FindEntry({std::nullopt, typeName});
    return index < 0 ? std::string() : m_Entries[size_t(index)]->error;
}

}  // namespace Vestra
