/*
 * Checks how work posted by other threads reaches the main thread, and how worker threads report
 * their outcome. A callback posted off the main thread waits in a queue until the run and then
 * ThreadUtility are drained, so the tests post from short-lived threads, join them, and then drain
 * by hand or step a runtime. The worker tests start a named thread, join it and compare the log
 * lines it left. Joining comes before each look at shared locals, which is why plain ints and
 * vectors are enough for most of them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/MainThreadDispatcher.h"
#include "core/ThreadUtility.h"
#include "engine/core/Runtime.h"
#include "logging/LoggerTestSupport.h"

using Vestra::OperationCancelled;
using Vestra::ThreadUtility;

namespace {

class ThreadUtilityTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture on the thread that runs the test body, so that thread counts
    // as the main one throughout the test.
    ThreadUtilityTest() { ThreadUtility::SetMainThreadId(); }

    // What a frame does: other threads' work reaches the run's queue, then the dispatcher drains it.
    void Drain() {
        m_Runtime.MainThread().Drain();
        ThreadUtility::InvokeAwaitingCallbacks();
    }

    // Runs a worker to its end and returns what it logged.
    std::vector<std::string> RunToEnd(std::jthread worker) {
        // The join guarantees that the worker has logged its last line before the lines are
        // copied. The result is everything captured so far, not just this worker's share, so a
        // test that runs several workers clears m_Log between them.
        worker.join();
        std::vector<std::string> texts;
        for (const auto& [level, text] : m_Log.Lines()) texts.push_back(text);
        return texts;
    }

    // Declared before m_Log, so the runtime is built first and outlives the log capture.
    Engine::Runtime m_Runtime;
    LoggerTest::EngineLogCapture m_Log;
};

TEST_F(ThreadUtilityTest, OnTheMainThreadACallbackRunsAtOnceAndWarnsUntilTheFirstDrain) {
    int runs = 0;
    // Posted from the main thread, so there is no queue involved: the callback has already run
    // when the call returns.
    ThreadUtility::ExecuteOnMainThread([&] { ++runs; });
    EXPECT_EQ(runs, 1) << "before returning";
    EXPECT_EQ(m_Log.CountContaining("ThreadUtility.InvokeAwaitingCallbacks must be called each frame"), 1u);

    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_TRUE(ThreadUtility::WasDispatched());
    ThreadUtility::ExecuteOnMainThread([&] { ++runs; });
    // An empty callback is accepted and does nothing, so runs stays at 2: one from before the
    // drain and one from after it.
    ThreadUtility::ExecuteOnMainThread({});
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_Log.CountContaining("must be called each frame"), 1u) << "no warning once drained";
}

TEST_F(ThreadUtilityTest, QueuedCallbacksRunInOrderAndOnesAddedWhileDrainingWaitForTheNextDrain) {
    std::vector<int> order;
    std::thread worker([&] {
        EXPECT_FALSE(ThreadUtility::IsMainThread());
        for (int i = 1; i <= 3; ++i)
            ThreadUtility::ExecuteOnMainThread([&order, i] {
                order.push_back(i);
                // Number 4 has to come from another thread, because a post from the main thread
                // would run at once instead of queueing. The join makes sure it is queued while
                // this drain is still in progress.
                if (i == 2)
                    std::thread([&order] {
                        ThreadUtility::ExecuteOnMainThread([&order] { order.push_back(4); });
                    }).join();
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs off the main thread";
    Drain();
    // 4 was posted while 2 was running, so before 3 had its turn, yet it is absent here: a drain
    // runs the batch it started with and leaves newer work for the next one.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ThreadUtilityTest, CallbacksFromManyThreadsRunOnceEachInTheirThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 10'000;
    std::vector<std::vector<int>> ranByThread(kThreads);  // touched on the main thread only
    // Each producer lowers this after its last post, so zero means that all 80,000 callbacks have
    // been posted, though not that they have run.
    std::atomic<int> producing{kThreads};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            // t and i are copied into the callback because it runs later, when the loop has moved
            // on; only the result table is shared by reference.
            for (int i = 0; i < kPerThread; ++i)
                ThreadUtility::ExecuteOnMainThread([&ranByThread, t, i] { ranByThread[t].push_back(i); });
            --producing;
        });
    }
    while (producing.load() > 0) Drain();  // drains race the producers
    for (auto& p : producers) p.join();
    // The loop can end with work still queued: the last posts may arrive after its final drain
    // took its batch, with the counter reaching zero just before the next check. This drain picks
    // them up.
    Drain();

    for (int t = 0; t < kThreads; ++t) {
        // The size is asserted first because the loop below indexes up to kPerThread. Equal size
        // and ran[i] == i together rule out lost, repeated and reordered callbacks.
        ASSERT_EQ(ranByThread[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(ranByThread[t][i], i) << "thread " << t;
    }
}

TEST_F(ThreadUtilityTest, AFailingCallbackIsLoggedAndTheRestOfItsBatchStillRuns) {
    std::vector<int> ran;
    std::thread([&] {
        ThreadUtility::ExecuteOnMainThread([&] { ran.push_back(1); });
        ThreadUtility::ExecuteOnMainThread([] { throw std::runtime_error("boom"); });
        // An int has no what() text and is not caught as std::exception, so this needs handling of
        // its own, apart from the "boom" case above.
        ThreadUtility::ExecuteOnMainThread([] { throw 7; });
        ThreadUtility::ExecuteOnMainThread([&] { ran.push_back(2); });
    }).join();
    Drain();
    // Both failures sit between 1 and 2 in the same batch, so 2 is reached only if neither
    // exception leaves the drain.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(m_Log.Count("Exception in a main-thread callback:\nboom"), 1u);
    EXPECT_EQ(m_Log.CountContaining("not a std::exception"), 1u);
}

TEST_F(ThreadUtilityTest, TheDispatcherSystemDrainsOncePerFrameOnTheMainThread) {
    Engine::Runtime runtime;  // a run of its own, current until it ends
    runtime.AddSystem<Vestra::MainThreadDispatcher>();
    EXPECT_TRUE(ThreadUtility::IsMainThread());
    int ran = 0;
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    // No call to the fixture's Drain here: the step alone must bring the callback over from the
    // other thread and run it.
    runtime.Step();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(ThreadUtility::WasDispatched());
}

// Uses no fixture, so the two runtimes below are the only ones the test itself creates. The
// promises and threads are declared outside the first runtime's scope so that both threads can
// outlive it; each promise is a gate that holds one thread back until the second runtime exists.
TEST(ThreadUtilityRuns, WorkPostedByOneRunNeverRunsInTheNext) {
    std::promise<void> finish;
    std::jthread lateWorker;
    std::thread lateThread;
    std::promise<void> threadGo;
    int ran = 0;
    {
        Engine::Runtime first;
        first.AddSystem<Vestra::MainThreadDispatcher>();
        // Queued but never drained: it goes with its run.
        std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ++ran; }); }).join();
        // A worker of this run that posts only after the run has ended.
        lateWorker = ThreadUtility::RunMethodInThread("Late", [&, done = finish.get_future().share()](std::stop_token) {
            // The wait does not look at the stop token, so a stop request alone cannot release the
            // worker early. share() gives a shared_future, which keeps the lambda copyable.
            done.wait();
            ThreadUtility::ExecuteOnMainThread([&] { ++ran; });
        });
        // A plain thread holding the run's queue, posting once the run is over.
        Engine::MainThreadQueue::Handle held = Engine::Runtime::CurrentMainThread();
        lateThread = std::thread([&ran, held, go = threadGo.get_future()]() mutable {
            go.wait();
            // The handle may outlive its queue: it then reports itself closed, and Post returns
            // false and drops the callback instead of passing it to the run that is current now.
            EXPECT_FALSE(held.IsOpen());
            EXPECT_FALSE(held.Post([&ran] { ++ran; }));
        });
    }
    Engine::Runtime second;
    second.AddSystem<Vestra::MainThreadDispatcher>();
    // The gates open only after the second runtime is in place, so a misdirected late post would
    // have a live queue to land in and would show up in the count.
    finish.set_value();
    lateWorker.join();
    threadGo.set_value();
    lateThread.join();
    // Both threads are joined by now, so their posts have been made; several frames give a stray
    // callback the chance to run.
    second.RunFrames(3);
    EXPECT_EQ(ran, 0) << "nothing of the first run reached the second";
    // The counterpart to the zero above: an ordinary post from another thread does run in this
    // runtime, so the earlier count was not zero merely because nothing is ever drained.
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ++ran; }); }).join();
    second.Step();
    EXPECT_EQ(ran, 1) << "the second run's own work runs";
}

TEST_F(ThreadUtilityTest, AWorkerWithoutAMethodLogsAndStops) {
    bool called = false;
    // An empty method is refused before the usual messages: the one line is all that is logged,
    // without "Started" or a result, and the callback is skipped. A method that throws still gets
    // its callback.
    auto texts = RunToEnd(ThreadUtility::RunMethodInThread("Missing", {}, [&] { called = true; }));
    EXPECT_EQ(texts, std::vector<std::string>{"Target method passed to the thread is null"});
    EXPECT_FALSE(called);
}

TEST_F(ThreadUtilityTest, AWorkerLogsItsResultAndThenRunsItsCallbackOnItself) {
    std::thread::id ranOn;
    std::thread::id calledOn;
    auto worker = ThreadUtility::RunMethodInThread(
        "Fetch", [&](std::stop_token) { ranOn = std::this_thread::get_id(); },
        [&] { calledOn = std::this_thread::get_id(); });
    // Read before the worker is moved and joined, since either leaves the handle without the
    // thread's id.
    const std::thread::id workerId = worker.get_id();
    auto texts = RunToEnd(std::move(worker));
    EXPECT_EQ(texts, (std::vector<std::string>{"[Thread / Fetch] Started", "[Thread / Fetch] Result: Success"}));
    EXPECT_EQ(ranOn, workerId);
    EXPECT_EQ(calledOn, workerId);
}

TEST_F(ThreadUtilityTest, WorkerFailuresAreNamedByTheirKind) {
    struct Case {
        const char* name;
        ThreadUtility::Method method;
        // The line logged between "Started" and the result.
        std::string error;
        // The text that follows "Result: " in the last line.
        std::string result;
    };
    const Case cases[] = {
        {"Cancelled", [](std::stop_token) { throw OperationCancelled(); }, "Thread aborted while executing Cancelled",
         "Aborted"},
        {"Nested",
         [](std::stop_token) {
             try {
                 throw OperationCancelled();
             } catch (...) {
                 // Called inside the catch block, so the cancellation is stored within the new
                 // runtime_error. The outer type alone looks like an ordinary failure; only the
                 // nested exception tells the worker that this was an abort.
                 std::throw_with_nested(std::runtime_error("wrapped"));
             }
         },
         "Thread aborted with nested exception while executing Nested", "Aborted with nested exception"},
        {"Failing", [](std::stop_token) { throw std::logic_error("bad state"); },
         "Exception while executing thread:\nbad state", "Unexpected error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        bool called = false;
        auto texts = RunToEnd(ThreadUtility::RunMethodInThread(c.name, c.method, [&] { called = true; }));
        const std::string started = std::string("[Thread / ") + c.name + "] Started";
        // Compares the whole log in order. For Cancelled it is "[Thread / Cancelled] Started", the
        // abort message and "[Thread / Cancelled] Result: Aborted".
        EXPECT_EQ(texts, (std::vector<std::string>{started, c.error,
                                                   std::string("[Thread / ") + c.name + "] Result: " + c.result}));
        EXPECT_TRUE(called) << "the callback runs whatever the result";
    }
}

TEST_F(ThreadUtilityTest, AStoppedThreadReportsAbortedAndAFailingCallbackDoesNotEndTheProgram) {
    std::promise<void> started;
    auto worker = ThreadUtility::RunMethodInThread(
        "Stoppable",
        [&](std::stop_token stop) {
            // Lets the test wait until the method is really running, so the stop request reaches
            // it in its loop and not before it starts.
            started.set_value();
            while (!stop.stop_requested()) std::this_thread::yield();
            throw OperationCancelled();
        },
        [] { throw std::runtime_error("callback failed"); });
    started.get_future().wait();
    worker.request_stop();
    auto texts = RunToEnd(std::move(worker));
    // The four lines are the start, the abort message, the result and the callback's failure.
    // Asserted, because the checks below index into them.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], "[Thread / Stoppable] Result: Aborted");
    // An exception that escaped a thread's function would end the program through std::terminate,
    // so the worker has to catch what its callback throws and log it.
    EXPECT_EQ(texts[3], "Exception in the callback of thread Stoppable:\ncallback failed");
}

TEST_F(ThreadUtilityTest, AsyncWorkersAwaitTheirOperation) {
    auto texts = RunToEnd(ThreadUtility::RunMethodInThreadAsync(
        "Load", [](std::stop_token) { return std::async(std::launch::async, [] {}); }));
    EXPECT_EQ(texts.back(), "[Thread / Load] Result: Success");

    m_Log.Clear();
    // The exception is thrown on the std::async thread and kept in the future, so the worker meets
    // it only by waiting for the operation. It is reported with a text of its own, not as
    // "Aborted".
    texts = RunToEnd(ThreadUtility::RunMethodInThreadAsync(
        "Cancel", [](std::stop_token) { return std::async(std::launch::async, [] { throw OperationCancelled(); }); }));
    EXPECT_EQ(texts.back(), "[Thread / Cancel] Result: Async task cancelled.");

    m_Log.Clear();
    // A default-constructed future has no operation behind it, and the worker reports that as an
    // error instead of a success.
    texts =
        RunToEnd(ThreadUtility::RunMethodInThreadAsync("Empty", [](std::stop_token) { return std::future<void>{}; }));
    EXPECT_EQ(texts.back(), "[Thread / Empty] Result: Unexpected error");

    m_Log.Clear();
    EXPECT_EQ(RunToEnd(ThreadUtility::RunMethodInThreadAsync("Missing", {})),
              std::vector<std::string>{"Target method passed to the thread is null"});
}

}  // namespace
