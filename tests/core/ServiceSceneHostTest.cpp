/*
 * Checks the service that ties the framework to the engine's frames: it records the main thread,
 * runs callbacks queued by other threads and hosts routines. The fixture installs it, Start()
 * initializes Core, and the tests step frames and compare the frame numbers that callbacks and
 * routines record.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Core.h"
#include "core/MainThreadDispatcher.h"
#include "core/SceneHostService.h"
#include "core/ThreadUtility.h"
#include "engine/core/Routine.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using Vestra::Core;
using Vestra::ISceneHostService;
using Vestra::SceneHostService;
using Vestra::ThreadUtility;

// The coroutine keeps references, not copies, so `frames` and `runtime` must outlive the routine.
Engine::Routine CountFrames(std::vector<int64_t>& frames, Engine::Runtime& runtime, int count) {
    for (int i = 0; i < count; ++i) {
        frames.push_back(runtime.GetClock().FrameCount());
        co_await Engine::NextFrame{};
    }
}

class ServiceSceneHostTest : public testing::Test {
protected:
    ServiceSceneHostTest() {
        world.Core().Install<SceneHostService>();
    }

    ISceneHostService* Start() {
        world.Core().Initialize();
        return Core::GetService<ISceneHostService>();
    }
    // Queues `count` callbacks from a worker thread, each recording the frame it runs in.
    void QueueFromWorker(std::vector<int64_t>& ran, int count) {
        std::thread worker([&] {
            for (int i = 0; i < count; ++i)
                ThreadUtility::ExecuteOnMainThread(
                    [&] { ran.push_back(world.Runtime().GetClock().FrameCount()); });
        });
        // Joining before returning means everything is queued by then and no worker is left
        // running. The callbacks hold `ran` by reference, so it must live until the next step has
        // run them.
        worker.join();
    }

    CoreWorld world;
};

TEST_F(ServiceSceneHostTest, ItRecordsTheMainThreadAndLivesOnAPersistentObject) {
    ISceneHostService* host = Start();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsRunning());
    EXPECT_TRUE(ThreadUtility::IsMainThread());
    // Starts as true, so false afterwards shows that the other thread really ran the check.
    bool elsewhere = true;
    std::thread([&] { elsewhere = ThreadUtility::IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
    Engine::GameObject* object = world.Runtime().FindIncludingInactive(SceneHostService::OBJECT_NAME);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
}

TEST_F(ServiceSceneHostTest, WorkQueuedFromOtherThreadsRunsAtTheNextFrameInOrder) {
    Start();
    std::vector<int64_t> ran;
    QueueFromWorker(ran, 3);
    EXPECT_TRUE(ran.empty());
    world.Runtime().Step();
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], ran[2]);
    EXPECT_TRUE(ThreadUtility::WasDispatched());
    QueueFromWorker(ran, 1);
    world.Runtime().Step();
    ASSERT_EQ(ran.size(), 4u);
    // Queued after the first step, so it runs in the second, exactly one frame later than the
    // first batch.
    EXPECT_EQ(ran[3], ran[0] + 1);
}

TEST_F(ServiceSceneHostTest, WithADispatcherSystemTheQueueIsStillDrainedOncePerFrame) {
    // The dispatcher is a second place from which the queue could be drained; two callbacks must
    // still give two entries, not four.
    world.Runtime().AddSystem<Vestra::MainThreadDispatcher>();
    Start();
    std::vector<int64_t> ran;
    QueueFromWorker(ran, 2);
    world.Runtime().Step();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ServiceSceneHostTest, RoutinesRunAcrossFramesUntilTheHostStops) {
    ISceneHostService* host = Start();
    std::vector<int64_t> frames;
    // A hundred turns, so the routine is far from finished when the host stops; otherwise an
    // unchanged count would prove nothing.
    ASSERT_TRUE(host->StartRoutine(CountFrames(frames, world.Runtime(), 100)));
    world.Runtime().RunFrames(3);
    const size_t seen = frames.size();
    // A lower bound, which leaves open whether starting the routine already records a frame.
    EXPECT_GE(seen, 3u);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);

    world.Core().Deinitialize();
    world.Runtime().RunFrames(3);
    EXPECT_EQ(frames.size(), seen);  // its routines ended with its object
    EXPECT_EQ(world.Runtime().FindIncludingInactive(SceneHostService::OBJECT_NAME), nullptr);
    EXPECT_FALSE(host->IsRunning());
    // A stopped host refuses new routines and reports it through the return value.
    EXPECT_FALSE(host->StartRoutine(CountFrames(frames, world.Runtime(), 1)));
}

}  // namespace
