#pragma once
#include <functional>
#include <future>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

namespace Vestra {

// Thrown by a worker method (or its asynchronous operation) that stops because it was
// cancelled: the worker reports it as aborted rather than as a failure.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
    using std::runtime_error::runtime_error;
};

// Hands work to the main thread and runs methods on worker threads. The queue belongs to the
// running runtime and is drained once per frame on its main thread (MainThreadDispatcher), first
// in, first out; work queued while it drains runs at the next drain. Work from another thread
// reaches the queue at the runtime's next frame; a worker started here posts to the run that
// started it, and whatever arrives after that run has ended is dropped.
class ThreadUtility {
public:
    using Callback = std::function<void()>;
    // A worker method gets the thread's stop token; it may throw OperationCancelled when stopped.
    using Method = std::function<void(std::stop_token)>;
    using AsyncMethod = std::function<std::future<void>(std::stop_token)>;

    // Records the calling thread as the running runtime's main thread (once, at start-up, on
    // the main thread); until then every thread counts as off the main thread.
    static void SetMainThreadId();
    static bool IsMainThread();

    // On the main thread the callback runs now (with a warning while no drain has run yet);
    // from any other thread it waits for the next drain. An empty callback does nothing.
    static void ExecuteOnMainThread(Callback callback);
    // Runs every callback queued so far, in order; a failing one is logged and the rest still
    // run. Called on the main thread: elsewhere it logs an error and leaves the queue alone.
    static void InvokeAwaitingCallbacks();
    static bool WasDispatched();

    // Starts a thread named `name` that runs `method`, logs its result ("Success", "Aborted",
    // "Aborted with nested exception" or "Unexpected error") and then runs `callback` on that
    // same thread. The returned thread asks the method to stop and joins when destroyed.
    [[nodiscard]] static std::jthread RunMethodInThread(std::string name, Method method, Callback callback = {});
    // The same with a method that returns an asynchronous operation, awaited on the worker; a
    // cancelled operation gives the result "Async task cancelled.".
    [[nodiscard]] static std::jthread RunMethodInThreadAsync(std::string name, AsyncMethod method,
                                                             Callback callback = {});
};

}  // namespace Vestra
