/*
 * Checks file downloads from the request to the stored file, against a local test server. A
 * request is created with settings and callbacks, started once, and carried out on another thread;
 * its outcome is normally posted to a main-thread queue and takes effect when that queue is
 * drained. The fixture plays the part of the frame loop: Make() records what the callbacks hear,
 * RunToEnd() drains the queue, and Download() joins the two for tests that look at the outcome
 * alone. Further tests cover callbacks on the transfer's own thread, delivery through the real
 * framework and the cleanup of unfinished files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Core.h"
#include "core/FileDownloader.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/core/FileDownloaderTestServer.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using CoreTest::DownloadTestServer;
using CoreTest::RefusingPort;
using Vestra::IO::FileDownloader;
using Vestra::IO::FileDownloadRequest;
using Vestra::IO::FileDownloadSettings;
using Vestra::IO::FileDownloadStatusCode;
using Vestra::IO::FileLocations;
using Vestra::IO::FileUtility;
using Vestra::IO::TargetDirectory;

// What the callbacks saw, and on which thread.
struct Heard {
    std::vector<float> progress;
    int successes = 0;
    int failures = 0;
    // One entry per callback of any kind, so a single stray call on another thread shows up.
    std::vector<std::thread::id> threads;
};

class FileDownloaderTest : public testing::Test {
protected:
    // Both target folders lie under the temporary root, so tests can inspect them with paths such
    // as "data/x" and "cache/x".
    FileDownloaderTest()
        : downloader(FileUtility(FileLocations{.persistentDataPath = root.Path() / "data",
                                               .cachePath = root.Path() / "cache"}),
                     queue) {}

    // The callbacks write to heard without a lock. That holds as long as they run on the test's
    // thread, so a request with invokeOnMainThread set to false needs callbacks of its own.
    FileDownloadRequest Make(FileDownloadSettings settings) {
        return downloader.CreateRequest(
            std::move(settings),
            {.onProgress =
                 [this](float p) {
                     heard.progress.push_back(p);
                     heard.threads.push_back(std::this_thread::get_id());
                 },
             .onSuccess =
                 [this](const FileDownloadRequest& r) {
                     // The request must already count as done when its final callback runs, so a
                     // callback may read the result.
                     EXPECT_TRUE(r.IsDone());
                     ++heard.successes;
                     heard.threads.push_back(std::this_thread::get_id());
                 },
             .onFailure =
                 [this](const FileDownloadRequest& r) {
                     EXPECT_TRUE(r.IsDone());
                     ++heard.failures;
                     heard.threads.push_back(std::this_thread::get_id());
                 }});
    }
    // Drains the main-thread queue, as the frame loop does, until the request is done.
    bool RunToEnd(FileDownloadRequest& request) {
        // The deadline turns a transfer that never ends into a failed test instead of a hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request.IsDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Draining is what lets the request finish: until its queued outcome is delivered,
            // IsDone() stays false.
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    FileDownloadRequest Download(FileDownloadSettings settings) {
        FileDownloadRequest request = Make(std::move(settings));
        // EXPECT rather than ASSERT, because the fatal form returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_TRUE(request.Start());
        EXPECT_TRUE(RunToEnd(request));
        return request;
    }
    bool OnlyOnThisThread() const {
        for (auto id : heard.threads)
            if (id != std::this_thread::get_id()) return false;
        // Hearing nothing counts as a failure, so the check cannot pass on an empty list.
        return !heard.threads.empty();
    }

    // Members are built in this order, and the downloader's constructor uses root and queue, so
    // both must stay above it.
    TempFolder root;
    DownloadTestServer server;
    Engine::MainThreadQueue queue;
    FileDownloader downloader;
    Heard heard;
};

TEST_F(FileDownloaderTest, AFileIsStoredAndItsHeadersReportedOnTheMainThread) {
    FileDownloadRequest request = Make({.url = server.Url("/picture.png"), .relativeSavePath = "Temp/picture"});
    ASSERT_TRUE(request.Start());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the transfer to post something without draining it, so the next two checks see the
    // state between posting and delivery.
    while (queue.PendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(heard.successes, 0);  // nothing is heard before the main thread drains its queue
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(RunToEnd(request));

    EXPECT_TRUE(request.IsSuccessful());
    EXPECT_EQ(request.StatusCode(), FileDownloadStatusCode::Success);
    EXPECT_EQ(request.HttpStatus(), 200);
    EXPECT_EQ(request.ResponseHeader("content-type"), "image/png");
    // No target is given, so the file lands under the persistent data path, and the missing "Temp"
    // folder is created on the way.
    EXPECT_EQ(root.Read("data/Temp/picture"), "PNGDATA");
    EXPECT_EQ(request.FullSavePath(), root.Path() / "data" / "Temp" / "picture");
    EXPECT_EQ(heard.successes, 1);
    EXPECT_EQ(heard.failures, 0);
    EXPECT_TRUE(OnlyOnThisThread());
    ASSERT_FALSE(heard.progress.empty());
    EXPECT_FLOAT_EQ(heard.progress.back(), 1.f);
}

TEST_F(FileDownloaderTest, ProgressRisesToOneAsTheBodyArrives) {
    FileDownloadRequest request = Download({.url = server.Url("/large"), .relativeSavePath = "big.mp4"});
    EXPECT_TRUE(request.IsSuccessful());
    EXPECT_EQ(root.Read("data/big.mp4"), server.Large());
    ASSERT_FALSE(heard.progress.empty());
    // Equal neighbours are allowed; progress may pause but must not fall back.
    for (size_t i = 1; i < heard.progress.size(); ++i) EXPECT_GE(heard.progress[i], heard.progress[i - 1]);
    EXPECT_GE(heard.progress.front(), 0.f);
    EXPECT_FLOAT_EQ(heard.progress.back(), 1.f);
    EXPECT_FLOAT_EQ(request.Progress(), 1.f);
}

// Even an empty address or a forbidden path starts normally, since Download() expects Start() to
// return true; the failure then arrives through the callback like a network error.
TEST_F(FileDownloaderTest, EachKindOfFailureHasItsStatusCode) {
    RefusingPort refusing;
    struct Case {
        std::string name;
        std::string url;
        std::string savePath;
        FileDownloadStatusCode expected;
    };
    // The cases share the save path "a". None may leave a file there, or the next would end with
    // FileAlreadyExist instead of its own code.
    const std::vector<Case> cases{
        {"not found", server.Url("/missing"), "a", FileDownloadStatusCode::BadWebRequest},
        {"server down", server.Url("/broken"), "a", FileDownloadStatusCode::ServerError},
        {"refused", refusing.Url("/x"), "a", FileDownloadStatusCode::UnknownError},
        {"other scheme", "ftp://127.0.0.1/x", "a", FileDownloadStatusCode::BadWebRequest},
        {"no address", "", "a", FileDownloadStatusCode::BadWebRequest},
        {"escaping path", server.Url("/picture.png"), "../escaped", FileDownloadStatusCode::FileSaveFailed},
        {"absolute path", server.Url("/picture.png"), "/tmp/escaped", FileDownloadStatusCode::FileSaveFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that the counts below belong to this case alone.
        heard = {};
        FileDownloadRequest request = Download({.url = c.url, .relativeSavePath = c.savePath});
        EXPECT_EQ(request.StatusCode(), c.expected) << Vestra::IO::ToString(request.StatusCode());
        EXPECT_FALSE(request.IsSuccessful());
        EXPECT_FALSE(request.Error().empty());
        EXPECT_EQ(heard.failures, 1);
        EXPECT_EQ(heard.successes, 0);
        EXPECT_FALSE(root.Exists("data/a"));
    }
    // "../escaped" taken from the data folder would land directly in the root, which is where this
    // looks.
    EXPECT_FALSE(root.Exists("escaped"));
}

TEST_F(FileDownloaderTest, ATransferLongerThanItsTimeOutFailsWithTimeout) {
    // The 200 ms limit must stay well below the 5 seconds RunToEnd() allows, or the helper would
    // give up first.
    FileDownloadRequest request =
        Download({.url = server.Url("/hold"), .relativeSavePath = "late", .timeoutMilliseconds = 200});
    EXPECT_EQ(request.StatusCode(), FileDownloadStatusCode::Timeout);
    EXPECT_EQ(heard.failures, 1);
    // A transfer that broke off leaves nothing at the save path.
    EXPECT_FALSE(root.Exists("data/late"));
}

TEST_F(FileDownloaderTest, ACancelledTransferFailsWithWebRequestCanceled) {
    FileDownloadRequest request = Make({.url = server.Url("/hold"), .relativeSavePath = "late"});
    EXPECT_FALSE(request.Cancel());  // not started
    ASSERT_TRUE(request.Start());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the server has seen the request, so the cancellation meets a transfer that is
    // really under way.
    while (server.Hits() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(request.Cancel());
    // Cancel() returning true is not the end: the outcome still travels through the queue and is
    // heard as one failure.
    ASSERT_TRUE(RunToEnd(request));
    EXPECT_EQ(request.StatusCode(), FileDownloadStatusCode::WebRequestCanceled);
    EXPECT_EQ(heard.failures, 1);
    EXPECT_FALSE(request.Cancel());  // over
}

TEST_F(FileDownloaderTest, AnExistingFileIsKeptUnlessOverwritingIsAsked) {
    root.Write("data/picture", "old");
    FileDownloadRequest kept = Download({.url = server.Url("/picture.png"), .relativeSavePath = "picture"});
    EXPECT_EQ(kept.StatusCode(), FileDownloadStatusCode::FileAlreadyExist);
    // The existing file is noticed before a connection is made, so refusing costs no traffic.
    EXPECT_EQ(server.Hits(), 0);  // nothing was asked of the server
    EXPECT_EQ(root.Read("data/picture"), "old");

    FileDownloadRequest replaced =
        Download({.url = server.Url("/picture.png"), .relativeSavePath = "picture", .overwrite = true});
    EXPECT_TRUE(replaced.IsSuccessful());
    EXPECT_EQ(root.Read("data/picture"), "PNGDATA");
}

TEST_F(FileDownloaderTest, AFileThatCannotBeStoredIsASaveFailureOrAFullDisk) {
    root.Write("data/occupied/keep.txt", "x");  // the save path is a folder that is not empty
    // Overwriting is allowed here so that the request gets past the check for an existing file and
    // fails at the storing step.
    FileDownloadSettings settings{.url = server.Url("/picture.png"), .relativeSavePath = "occupied", .overwrite = true};
    EXPECT_EQ(Download(settings).StatusCode(), FileDownloadStatusCode::FileSaveFailed);

    // The settings stay the same and only the reported free space changes, to 0 bytes, so the
    // different status code comes from the probe.
    downloader.SetFreeSpaceProbe([](const std::filesystem::path&) { return std::optional<uintmax_t>(0); });
    EXPECT_EQ(Download(settings).StatusCode(), FileDownloadStatusCode::NoSpaceOnDisk);
    // Neither failed attempt may damage what already occupies the path.
    EXPECT_EQ(root.Read("data/occupied/keep.txt"), "x");
}

// The callback and the test run on different threads here, so the mutex guards both done and
// heardOn.
TEST_F(FileDownloaderTest, WithoutTheMainThreadTheCallbacksRunOnTheTransfersThread) {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread::id heardOn;
    FileDownloadRequest request = downloader.CreateRequest(
        {.url = server.Url("/picture.png"), .relativeSavePath = "worker", .invokeOnMainThread = false},
        {.onSuccess = [&](const FileDownloadRequest&) {
            std::lock_guard lock(mutex);
            heardOn = std::this_thread::get_id();
            done = true;
            doneChanged.notify_all();
        }});
    ASSERT_TRUE(request.Start());
    std::unique_lock lock(mutex);
    // The predicate covers a callback that ran before this wait began: done is then already true
    // and no notification is needed.
    ASSERT_TRUE(doneChanged.wait_for(lock, std::chrono::seconds(5), [&] { return done; }));
    EXPECT_NE(heardOn, std::this_thread::get_id());
    // Nothing drains the queue in this test, so an empty queue means nothing was posted to it.
    EXPECT_EQ(queue.PendingCount(), 0u);
    EXPECT_TRUE(request.IsSuccessful());
}

TEST_F(FileDownloaderTest, ARequestStartsOnce) {
    FileDownloadRequest request = Make({.url = server.Url("/picture.png"), .relativeSavePath = "once"});
    ASSERT_TRUE(request.Start());
    LogCapture log;
    // The second start is refused and logged with the address, and must not disturb the first: one
    // success and one server hit follow.
    EXPECT_FALSE(request.Start());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {"already been started", "/picture.png"}));
    ASSERT_TRUE(RunToEnd(request));
    EXPECT_EQ(heard.successes, 1);
    EXPECT_EQ(server.Hits(), 1);
}

TEST(FrameworkDownloader, DeliversToTheFrameLoop) {
    DownloadTestServer server;
    CoreWorld world;
    // A plain bool is enough, because the callback runs inside StepUntil() on this thread.
    bool succeeded = false;
    FileDownloadRequest request = world.Core().Downloader().CreateRequest(
        {.url = server.Url("/picture.png"), .relativeSavePath = "Temp/p.png", .target = TargetDirectory::Cache},
        {.onSuccess = [&](const FileDownloadRequest&) { succeeded = true; }});
    ASSERT_TRUE(request.Start());
    ASSERT_TRUE(world.StepUntil([&] { return succeeded; }));
    // The framework keeps its cache target in a "Cache" folder inside the data directory.
    EXPECT_EQ(world.Data().Read("Cache/Temp/p.png"), "PNGDATA");
}

}  // namespace

namespace {

TEST_F(FileDownloaderTest, ANewDownloaderRemovesThePartsKilledDownloadsLeft) {
    // Leftovers end in ".part" after the final name and a further piece, as in "icon.png.77.part".
    // They are placed in both target folders, one of them in a subfolder, to show that the sweep
    // covers both and goes below the top level.
    root.Write("data/levels/level3.json.5e1f0a.part", "half");
    root.Write("cache/icon.png.77.part", "half");
    root.Write("data/levels/level2.json", "kept");
    // The cleanup happens during construction. The fixture's own downloader was built before these
    // files existed, so a second one is needed to trigger it.
    FileDownloader next(FileUtility(FileLocations{.persistentDataPath = root.Path() / "data",
                                                  .cachePath = root.Path() / "cache"}),
                        queue);
    EXPECT_FALSE(root.Exists("data/levels/level3.json.5e1f0a.part"));
    EXPECT_FALSE(root.Exists("cache/icon.png.77.part"));
    // A finished file beside a leftover must survive the sweep.
    EXPECT_TRUE(root.Exists("data/levels/level2.json"));
}

}  // namespace
