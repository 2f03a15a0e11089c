#include "core/ThreadUtility.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "logging/Log.h"

namespace Vestra {

namespace {

// The run's side of the hand-off: its own queue (drained by InvokeAwaitingCallbacks) and whether
// a drain has run. One per runtime, so a restart starts with an empty queue.
struct RunState {
    ::Engine::MainThreadQueue queue;
    bool wasDispatched = false;
};

// Main thread only: other threads never touch a runtime.
RunState* State() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    return runtime ? &runtime->PerRun<RunState>() : nullptr;
}

// A worker started here posts to the run that started it, even once another run has begun;
// once its run is over its posts are dropped. Set on the worker thread for its whole life.
thread_local ::Engine::MainThreadQueue::Handle t_HomeQueue;

// A failing callback is logged; the rest of its batch still runs.
ThreadUtility::Callback Guarded(ThreadUtility::Callback callback) {
    return [callback = std::move(callback)] {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::ErrorFormat("Exception in a main-thread callback:\n{0}", e.what());
        } catch (...) {
            Log::Error("Exception in a main-thread callback: an exception that is not a std::exception");
        }
    };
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
    ::Engine::MainThreadQueue::Handle home = t_HomeQueue;
    if (!home && ThreadUtility::IsMainThread())
        if (RunState* state = State()) home = state->queue.GetHandle();
    return std::jthread([name = std::move(name), method = std::move(method), callback = std::move(callback), async,
                         run, home = std::move(home)](std::stop_token stop) {
        t_HomeQueue = home;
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

void ThreadUtility::SetMainThreadId() {
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    if (!runtime) return;
    runtime->MainThread().SetMainThread();
    runtime->PerRun<RunState>().queue.SetMainThread();
}

bool ThreadUtility::IsMainThread() {
    if (t_HomeQueue) return t_HomeQueue.IsMainThread();
    return ::Engine::Runtime::CurrentMainThread().IsMainThread();
}

bool ThreadUtility::WasDispatched() {
    RunState* state = IsMainThread() ? State() : nullptr;
    return state && state->wasDispatched;
}

void ThreadUtility::ExecuteOnMainThread(Callback callback) {
    if (!callback) return;
    if (!IsMainThread()) {
        if (t_HomeQueue) {
            t_HomeQueue.Post(Guarded(std::move(callback)));
            return;
        }
        // Through the run's own queue, which refuses work once its run is over; on the main
        // thread the work joins the queue that InvokeAwaitingCallbacks drains.
        ::Engine::Runtime::CurrentMainThread().Post([callback = Guarded(std::move(callback))]() mutable {
            if (RunState* state = State()) state->queue.Post(std::move(callback));
        });
        return;
    }
    if (!WasDispatched())
        Log::Warning(
            "ThreadUtility: the main-thread dispatcher has never run. ThreadUtility.InvokeAwaitingCallbacks must be "
            "called each frame (add the MainThreadDispatcher system or install the scene host service).");
    callback();
}

void ThreadUtility::InvokeAwaitingCallbacks() {
    if (!IsMainThread() && ::Engine::Runtime::CurrentMainThread().HasMainThread()) {
        Log::Error("ThreadUtility.InvokeAwaitingCallbacks called off the main thread; the callbacks keep waiting");
        return;
    }
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    if (!runtime) return;
    RunState& state = runtime->PerRun<RunState>();
    state.wasDispatched = true;
    state.queue.Drain();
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

}  // namespace Vestra
