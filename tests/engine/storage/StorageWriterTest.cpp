/*
 * Drives the storage writer against a fake disk that can be stalled or made to fail, then checks
 * which bytes arrived and in what order. Most ordering tests stall the disk, submit one snapshot
 * and wait until its write has started, so that whatever comes next has to queue behind it. Flush
 * then blocks until the queue is dealt with and tells whether everything was written, after which
 * the disk's record and the writer's counters can be compared. The destructor test also writes a
 * real file through a default writer and reads it back with AtomicFile.
 */
#include "engine/storage/StorageWriter.h"

#include "engine/storage/AtomicFile.h"
#include "FakeDisk.h"
#include "StorageTestSupport.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using Engine::LogLevel;
using Engine::StorageWriter;
using StorageTest::FakeDisk;
using WriterTest = StorageTest::Fixture;
using namespace std::chrono_literals;

TEST_F(WriterTest, SnapshotsArrivingDuringAWriteCoalesceIntoTheNewest) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    const auto path = File("prefs");
    disk.SetStalled(true);
    writer.Submit(path, "0");
    // Without this wait the writer might not have picked up "0" yet, and a later snapshot could
    // replace it, leaving one write where two are expected.
    disk.WaitForStarted(1);
    for (int i = 1; i < 100; ++i) writer.Submit(path, std::to_string(i));
    disk.SetStalled(false);
    ASSERT_TRUE(writer.Flush());
    // "0" was already being written, so it cannot be replaced. Of the 99 snapshots queued behind
    // it, 1 to 98 are superseded by "99": 98 coalesced plus 2 written gives the 100 submitted.
    EXPECT_EQ(disk.WrittenBytes(path), (std::vector<std::string>{"0", "99"}));
    StorageWriter::Stats stats = writer.GetStats();
    EXPECT_EQ(stats.submitted, 100u);
    EXPECT_EQ(stats.coalesced, 98u);
    EXPECT_EQ(stats.written, 2u);
}

TEST_F(WriterTest, DeferredSnapshotsAreEncodedOnlyWhenTheyReachTheDisk) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    const auto path = File("gameData.es3");
    // Atomic because the encoder may run on the writer's own thread rather than on this one.
    std::atomic<int> encoded{0};
    auto snapshot = [&](int value) {
        // The value is copied, since the encoder runs long after the loop variable it came from
        // has moved on.
        return [&encoded, value] {
            ++encoded;
            return std::to_string(value);
        };
    };
    disk.SetStalled(true);
    writer.SubmitDeferred(path, snapshot(0));
    disk.WaitForStarted(1);
    for (int i = 1; i < 50; ++i) writer.SubmitDeferred(path, snapshot(i));
    disk.SetStalled(false);
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(disk.WrittenBytes(path), (std::vector<std::string>{"0", "49"}));
    // Snapshots 1 to 48 were replaced while queued, so their encoders never ran; those for 0 and
    // 49 did.
    EXPECT_EQ(encoded, 2);
}

TEST_F(WriterTest, FlushReturnsOnlyWhenEveryFileIsWritten) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    disk.SetStalled(true);
    for (const char* name : {"a", "b", "c"}) writer.Submit(File(name), name);
    disk.WaitForStarted(1);
    // Flush blocks while the disk is stalled, so it needs a thread of its own for this one to
    // release the disk.
    auto flushed = std::async(std::launch::async, [&] { return writer.Flush(); });
    // A slow machine can only make this timeout more likely, so the short wait does not cause
    // false failures.
    EXPECT_EQ(flushed.wait_for(20ms), std::future_status::timeout);
    disk.SetStalled(false);
    EXPECT_TRUE(flushed.get());
    EXPECT_EQ(disk.Done().size(), 3u);
}

TEST_F(WriterTest, FailedWriteIsLoggedAndItsNewestSnapshotKeptUntilTheDiskRecovers) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    const auto path = File("gameData.es3");
    disk.SetFailing(true);
    writer.Submit(path, "old");
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(Logged(LogLevel::Error, {path.string(), "disk full"}));
    writer.Submit(path, "new");
    EXPECT_FALSE(writer.Flush());  // tried again for this flush, still failing
    disk.SetFailing(false);
    EXPECT_TRUE(writer.Flush());
    // Failed attempts leave no bytes in the record, and "old" was replaced by "new" while it
    // waited for another try.
    EXPECT_EQ(disk.WrittenBytes(path), (std::vector<std::string>{"new"}));
}

TEST_F(WriterTest, FailedWriteIsRetriedWithoutAFlush) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    const auto path = File("prefs");
    disk.SetFailing(true);
    writer.Submit(path, "x");
    disk.WaitForStarted(1);
    disk.SetFailing(false);
    // Nothing calls Flush here, so the writer has to retry by itself. The deadline turns a missing
    // retry into a failed expectation instead of an endless loop.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (writer.GetStats().written == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(disk.WrittenBytes(path), (std::vector<std::string>{"x"}));
}

TEST_F(WriterTest, RemovalReplacesAQueuedWrite) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    const auto path = File("gameData.es3");
    disk.SetStalled(true);
    writer.Submit(path, "in flight");
    disk.WaitForStarted(1);
    writer.Submit(path, "queued");
    // The removal takes the place of "queued", which never reaches the disk. "in flight" had
    // already started, so two operations remain, and their order matters: the file must end up
    // removed.
    writer.Remove(path);
    disk.SetStalled(false);
    ASSERT_TRUE(writer.Flush());
    auto done = disk.Done();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].bytes, "in flight");
    EXPECT_TRUE(done[1].remove);
}

TEST_F(WriterTest, DestructorWritesWhatIsQueuedAndReportsWhatItCannot) {
    const auto good = File("good");
    {
        // The inner scope ends the writer before the file is read, so its destructor must have
        // finished the write by then.
        StorageWriter writer;
        writer.Submit(good, "kept");
    }
    EXPECT_EQ(Engine::AtomicFile(good).Read().bytes, "kept");

    FakeDisk disk;
    disk.SetFailing(true);
    const auto lost = File("lost");
    {
        // With a disk that keeps failing, the destructor has to give up and log the lost path, or
        // this scope would never end.
        StorageWriter writer(disk.Make());
        writer.Submit(lost, "x");
    }
    EXPECT_TRUE(Logged(LogLevel::Error, {lost.string(), "shutdown"}));
}

TEST_F(WriterTest, ConcurrentSubmittersEachEndWithTheirNewestSnapshot) {
    FakeDisk disk;
    StorageWriter writer(disk.Make());
    constexpr int kThreads = 4;
    constexpr int kSnapshots = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread has a path to itself, so the last snapshot for that path is "299"
            // however the threads interleave.
            for (int i = 0; i < kSnapshots; ++i) writer.Submit(File("file" + std::to_string(t)), std::to_string(i));
        });
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(writer.Flush());
    for (int t = 0; t < kThreads; ++t) {
        auto written = disk.WrittenBytes(File("file" + std::to_string(t)));
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), std::to_string(kSnapshots - 1));
    }
    StorageWriter::Stats stats = writer.GetStats();
    EXPECT_EQ(stats.submitted, uint64_t{kThreads * kSnapshots});
    // How many snapshots coalesce depends on timing; what holds in any run is that each of the 4 *
    // 300 = 1200 was either written or replaced by a newer one.
    EXPECT_EQ(stats.written + stats.coalesced, stats.submitted);
}

}  // namespace
