/*
 * Carries callbacks from other threads to one main thread, and runs methods on named worker
 * threads whose outcome is logged. Callbacks handed over off the main thread collect in one
 * process-wide queue until InvokeAwaitingCallbacks takes the whole batch; on the main thread they
 * run at once and skip the queue. SetMainThreadId has to come first for that shortcut to apply. A
 * worker runs its method, turns the way it ended into a result text, then runs its own callback
 * directly, not through the queue.
 */
#include "core/ThreadUtility.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "logging/Log.h"

namespace Vestra {

namespace {

// The queue is a lock-free stack of nodes (newest first) taken whole by the drain.
struct Node {
    ThreadUtility::Callback callback;
    Node* next = nullptr;
};

// Callbacks still queued when this is destroyed are freed without being run.
struct Shared {
    std::atomic<Node*> head{nullptr};
    std::atomic<std::thread::id> mainThread{};
    std::atomic<bool> wasDispatched{false};

    ~Shared() { Free(head.exchange(nullptr)); }
    static void Free(Node* list) {
        while (list) std::unique_ptr<Node> node(std::exchange(list, list->next));
    }
};

Shared& State() {
    static Shared state;
    return state;
}

// Any number of threads may push at once. Nodes leave the stack only as a whole list, so a push
// cannot be confused by a single node that was popped and reused at the same address.
void Push(ThreadUtility::Callback callback) {
    auto& head = State().head;
    Node* node = std::make_unique<Node>(Node{std::move(callback)}).release();  // owned by the queue now
    node->next = head.load(std::memory_order_relaxed);
    // A failed exchange writes the current head into node->next, so the retry needs no new load.
    // The release order makes the callback and the link visible to the acquire in TakeAll.
    while (!head.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

std::vector<ThreadUtility::Callback> TakeAll() {
    Node* list = State().head.exchange(nullptr, std::memory_order_acquire);
    std::vector<ThreadUtility::Callback> batch;
    while (list) {
        std::unique_ptr<Node> node(std::exchange(list, list->next));
        batch.push_back(std::move(node->callback));
    }
    // Pushing A, B, C leaves the list as C, B, A; reversing restores the order of the calls.
    std::reverse(batch.begin(), batch.end());  // oldest first
    return batch;
}

void NameThisThread(const std::string& name) {
#if defined(__linux__)
    // A longer name would make the call fail and leave the thread's name unchanged, so
    // "ResourceLoaderThread" becomes "ResourceLoaderT".
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());  // the kernel keeps 15 characters
#else
    (void)name;
#endif
}

// Rethrows the exception to learn its type and follows nested ones down the chain.
// OperationCancelled is caught first because an object made by std::throw_with_nested can be both
// types.
bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCancelled&) {
        return true;
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr() && IsCancellation(nested.nested_ptr());
    } catch (...) {
        return false;
    }
}

// std::throw_with_nested throws an object that also derives from std::nested_exception, so the
// cast finds the cause whatever the outer type is.
bool HasNestedCancellation(const std::exception& e) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
    return nested && nested->nested_ptr() && IsCancellation(nested->nested_ptr());
}

// Runs the body and names its result as the worker's log line does.
template <typename Body>
std::string RunAndReport(const std::string& name, bool async, const Body& body) {
    try {
        body();
        return "Success";
    } catch (const OperationCancelled&) {
        // A cancelled async operation is an ordinary outcome here: it shows only in the result
        // line, with no error logged.
        if (async) return "Async task cancelled.";
        Log::Error("Thread aborted while executing " + name);
        return "Aborted";
    } catch (const std::exception& e) {
        // For example, a std::runtime_error thrown with std::throw_with_nested while handling
        // OperationCancelled counts as aborted, not as a failure.
        if (HasNestedCancellation(e)) {
            Log::Error("Thread aborted with nested exception while executing " + name);
            return "Aborted with nested exception";
        }
        Log::ErrorFormat("Exception while executing thread:\n{0}", e.what());
        return "Unexpected error";
    } catch (...) {
        Log::Error("Exception while executing thread:\nan exception that is not a std::exception");
        return "Unexpected error";
    }
}

// An exception that left the thread's function would end the process through std::terminate, so
// failures stop here.
void RunCallback(const std::string& name, const ThreadUtility::Callback& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::ErrorFormat("Exception in the callback of thread {0}:\n{1}", name, e.what());
    } catch (...) {
        Log::ErrorFormat("Exception in the callback of thread {0}", name);
    }
}

template <typename AnyMethod, typename Run>
std::jthread StartWorker(std::string name, AnyMethod method, ThreadUtility::Callback callback, bool async, Run run) {
    return std::jthread([name = std::move(name), method = std::move(method), callback = std::move(callback), async,
                         run](std::stop_token stop) {
        // With an empty method the thread ends here, and the callback does not run either.
        if (!method) {
            Log::Error("Target method passed to the thread is null");
            return;
        }
        NameThisThread(name);
        Log::InfoFormat("[Thread / {0}] Started", name);
        const std::string result = RunAndReport(name, async, [&] { run(method, stop); });
        Log::InfoFormat("[Thread / {0}] Result: {1}", name, result);
        RunCallback(name, callback);
    });
}

}  // namespace

void ThreadUtility::SetMainThreadId() { State().mainThread.store(std::this_thread::get_id()); }

bool ThreadUtility::IsMainThread() { return State().mainThread.load() == std::this_thread::get_id(); }

bool ThreadUtility::WasDispatched() { return State().wasDispatched.load(); }

void ThreadUtility::ExecuteOnMainThread(Callback callback) {
    if (!callback) return;
    if (!IsMainThread()) {
        Push(std::move(callback));
        return;
    }
    if (!WasDispatched())
        Log::Warning(
            "ThreadUtility: the main-thread dispatcher has never run. ThreadUtility.InvokeAwaitingCallbacks must be "
            "called each frame (add the MainThreadDispatcher system or install the scene host service).");
    // An exception from a callback run directly reaches the caller, unlike one from a queued
    // callback, which the drain logs.
    callback();
}

void ThreadUtility::InvokeAwaitingCallbacks() {
    // A default id matches no running thread. While no main thread is recorded, any thread may
    // therefore drain the queue.
    if (State().mainThread.load() != std::thread::id{} && !IsMainThread()) {
        Log::Error("ThreadUtility.InvokeAwaitingCallbacks called off the main thread; the callbacks keep waiting");
        return;
    }
    // Set before the callbacks run, so one that calls ExecuteOnMainThread during the first drain
    // causes no warning.
    State().wasDispatched.store(true);
    for (auto& callback : TakeAll()) {
        if (!callback) continue;
        try {
            callback();
        } catch (const std::exception& e) {
            Log::ErrorFormat("Exception in a main-thread callback:\n{0}", e.what());
        } catch (...) {
            Log::Error("Exception in a main-thread callback: an exception that is not a std::exception");
        }
    }
}

std::jthread ThreadUtility::RunMethodInThread(std::string name, Method method, Callback callback) {
    return StartWorker(std::move(name), std::move(method), std::move(callback), false,
                       [](const Method& m, std::stop_token stop) { m(std::move(stop)); });
}

std::jthread ThreadUtility::RunMethodInThreadAsync(std::string name, AsyncMethod method, Callback callback) {
    return StartWorker(std::move(name), std::move(method), std::move(callback), true,
                       [](const AsyncMethod& m, std::stop_token stop) {
                           std::future<void> operation = m(std::move(stop));
                           // Calling get on a future without shared state is undefined, so this
                           // case is turned into an exception, which is reported as "Unexpected
                           // error".
                           if (!operation.valid()) throw std::runtime_error("the method returned no operation");
                           // Blocks the worker until the operation ends and rethrows its exception
                           // here, where RunAndReport sorts it.
                           operation.get();
                       });
}

void ThreadUtility::ResetForTests() {
    auto& state = State();
    Shared::Free(state.head.exchange(nullptr));
    state.mainThread.store(std::thread::id{});
    state.wasDispatched.store(false);
}

}  // namespace Vestra
