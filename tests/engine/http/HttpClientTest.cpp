/*
 * Runs HttpClient against small test servers and checks what it reports through HttpResponse,
 * HttpTask and the callbacks. The fixture gives each of its tests a server, a client and an empty
 * scratch directory, and the download tests list that directory afterwards, so a leftover partial
 * file fails them. A response that arrives whole counts as a finished exchange even when its
 * status is 404; timeouts, refused connections, cut bodies and cancellations are told apart by
 * HttpResponse::error. Tests that use callbacks read the variables these fill only once the task
 * has finished or the client is gone, because the callbacks run on a worker thread.
 */
#include "engine/http/HttpClient.h"

#include "engine/http/TestServers.h"  // tests/ is on the include path

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using HttpTest::kBlobSize;

// A file that cannot be opened reads as an empty string, so comparing the result with "" does not
// prove that the file exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on. Existing content is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised gtest names contain slashes, which would otherwise turn into nested
        // directories.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test processes running at the same time apart, and the test name
        // keeps tests of one process apart.
        m_Dir = fs::path(::testing::TempDir()) /
                ("salon_http_" + std::to_string(getpid()) + "_" + name);
        // Clears what an earlier run that was killed before TearDown may have left under the same
        // name.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Names at the top level only: a subdirectory appears by its own name and its contents are not
    // listed. A set makes the comparison independent of the order in which the file system returns
    // entries.
    std::set<std::string> DirEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_Dir))
            names.insert(entry.path().filename());
        return names;
    }

    // Blocks until the transfer has delivered its first body bytes.
    static bool WaitForBytes(const HttpTask& task) {
        // Polls up to 500 times with 5 ms between, so it gives up after roughly 2.5 s. A task that
        // ends early stops the loop at once instead of using up that time.
        for (int i = 0; i < 500 && task.Progress().received == 0 && !task.IsDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Asks again rather than assuming success, since the loop also ends on a timeout or on a
        // task that finished without a body.
        return task.Progress().received > 0;
    }

    // Members are destroyed in reverse order, so the client goes before the server its requests
    // talk to.
    HttpTest::TestHttpServer m_Server;
    HttpClient m_Client;
    fs::path m_Dir;
};

TEST_F(HttpClientTest, ReportsStatusBodyAndHeaders) {
    struct Case {
        const char* path;
        long status;
        const char* body;
        const char* headerName;
        const char* headerValue;
    };
    // The header names are asked for in upper, lower and mixed case. The Content-Length of 7 is
    // the length of the body "missing", and the /echo row shows that the request's X-Token value
    // reached the server.
    const Case cases[] = {
        {"/hello", 200, "hello", "CONTENT-TYPE", "text/plain"},
        {"/hello", 200, "hello", "x-custom", "yes"},
        {"/missing", 404, "missing", "Content-Length", "7"},
        {"/echo", 200, "echo", "x-echo", "token-123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r =
            m_Client.Get({.url = m_Server.Url(c.path), .headers = {{"X-Token", "token-123"}}});
        // Ok is expected for the 404 row too, because the exchange itself worked; Succeeded also
        // takes the status into account and holds only for the 200 rows.
        EXPECT_TRUE(r.Ok()) << r.errorMessage;
        EXPECT_EQ(r.Succeeded(), c.status == 200);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.Header(c.headerName), std::optional<std::string>(c.headerValue));
        // A header that was not sent must be told apart from one with an empty value.
        EXPECT_EQ(r.Header("X-Not-Sent"), std::nullopt);
        EXPECT_TRUE(r.errorMessage.empty());
    }
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyWhenAsked) {
    struct Case {
        const char* path;
        bool follow;
        long status;
        HttpError error;
        const char* finalPath;
        std::optional<std::string> location;
    };
    // The followed redirect has no Location, so the headers must be those of the last response and
    // not of the hop before it. The loop gives up after three redirects but still reports the last
    // 302 with its URL and Location.
    const Case cases[] = {
        {"/redirect", true, 200, HttpError::None, "/hello", std::nullopt},
        {"/redirect", false, 302, HttpError::None, "/redirect", "/hello"},
        {"/loop", true, 302, HttpError::TooManyRedirects, "/loop", "/loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.follow ? " followed" : " not followed"));
        HttpResponse r = m_Client.Get(
            {.url = m_Server.Url(c.path), .followRedirects = c.follow, .maxRedirects = 3});
        EXPECT_EQ(r.error, c.error) << r.errorMessage;
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.finalUrl, m_Server.Url(c.finalPath));
        EXPECT_EQ(r.Header("location"), c.location);
        if (c.status == 200) {
            EXPECT_EQ(r.body, "hello");
        }
    }
}

TEST_F(HttpClientTest, TransportFailuresAreErrorsNamingTheUrl) {
    HttpTest::RefusingPort refusing;
    // The header promises 1000 bytes and only 100 follow, so the body ends 900 bytes early.
    HttpTest::RawHttpServer truncating(
        "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" +
        std::string(100, 'a'));
    struct Case {
        std::string url;
        double timeout;
        HttpError error;
    };
    // Only the first row is meant to run into its limit. The others get 5 s and expect a different
    // error, so they have to fail for their own reason before that.
    const Case cases[] = {
        {m_Server.Url("/sleep"), 0.3, HttpError::Timeout},
        {refusing.Url("/x"), 5, HttpError::Connection},
        {truncating.Url("/partial"), 5, HttpError::Truncated},
        {"ftp://127.0.0.1/file", 5, HttpError::InvalidUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpResponse r = m_Client.Get({.url = c.url, .timeoutSeconds = c.timeout});
        EXPECT_EQ(r.error, c.error) << ToString(r.error) << ": " << r.errorMessage;
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.Succeeded());
        // The URL has to be in the message, so that a logged failure can be traced to its request.
        EXPECT_NE(r.errorMessage.find(c.url), std::string::npos) << r.errorMessage;
    }
    m_Server.Release();
}

TEST_F(HttpClientTest, DownloadWritesTheFileAndReportsGrowingProgress) {
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {{"/blob", m_Server.Blob()}, {"/empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Nothing creates "sub" beforehand, so the download has to make the missing parent
        // directory itself.
        fs::path target = m_Dir / "sub" / "asset.bin";
        std::vector<HttpProgress> seen;  // written only by the worker, read after Wait
        HttpTask task =
            m_Client.Send({.url = m_Server.Url(c.path), .downloadPath = target},
                          {.onProgress = [&seen](const HttpProgress& p) { seen.push_back(p); }});
        // There is no Wait before this, so Result has to block until the worker is done; only then
        // may the test read seen.
        const HttpResponse& r = task.Result();
        ASSERT_TRUE(r.Succeeded()) << r.errorMessage;
        // A successful download goes to the file alone and leaves no second copy in memory.
        EXPECT_TRUE(r.body.empty());
        EXPECT_EQ(ReadFile(target), c.expected);
        EXPECT_EQ(DirEntries(), std::set<std::string>{"sub"});
        // This also proves that the file exists in the /empty case, where ReadFile would return
        // the same "" for a missing one.
        EXPECT_EQ(fs::directory_iterator(target.parent_path())->path(), target);
        EXPECT_EQ(task.Progress().received, int64_t(c.expected.size()));
        // The progress callbacks are checked only for the blob; an empty body has no chunks to
        // report.
        if (!c.expected.empty()) {
            // Without at least two reports the loop below would compare nothing and pass.
            ASSERT_GE(seen.size(), 2u) << "a 256 KiB body arrives in several chunks";
            for (size_t i = 1; i < seen.size(); ++i)
                EXPECT_GT(seen[i].received, seen[i - 1].received);
            EXPECT_EQ(seen.back().received, int64_t(kBlobSize));
            EXPECT_EQ(seen.back().expected, std::optional<int64_t>(kBlobSize));
            EXPECT_DOUBLE_EQ(seen.back().Fraction(), 1.0);
        }
        // Takes the parent directory away again, so that the second case also starts without it.
        fs::remove_all(m_Dir / "sub");
    }
}

TEST_F(HttpClientTest, FailedDownloadLeavesTheDestinationUntouched) {
    // Promises 100000 bytes and sends 5000, so the failure comes after part of the body has
    // already arrived.
    HttpTest::RawHttpServer truncating(
        "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" +
        std::string(5000, 'a'));
    struct Case {
        std::string url;
        HttpError error;
        long status;
    };
    // Two ways to fail: a transfer that breaks off under a 200 status, and a complete answer whose
    // status is 404. The second has no transport error, so the status alone must keep it from
    // replacing the file.
    const Case cases[] = {
        {truncating.Url("/partial"), HttpError::Truncated, 200},
        {m_Server.Url("/missing"), HttpError::None, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        fs::path target = m_Dir / "save.dat";
        WriteFile(target, "previous");
        HttpResponse r = m_Client.Get({.url = c.url, .downloadPath = target});
        EXPECT_EQ(r.error, c.error) << r.errorMessage;
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(ReadFile(target), "previous");
        // Only the old file may remain, with no partial download beside it.
        EXPECT_EQ(DirEntries(), std::set<std::string>{"save.dat"});
        // The text of an error answer is kept in memory even though a download path was given, so
        // the caller can still read it.
        if (c.status == 404) {
            EXPECT_EQ(r.body, "missing");
        }
    }
}

TEST_F(HttpClientTest, ABodyOverTheMemoryCapFailsInsteadOfGrowing) {
    // Without a Content-Length the size is unknown at the start, so the client has to count the
    // bytes as they come in.
    HttpTest::RawHttpServer unannounced("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(200000, 'a'));
    struct Case {
        std::string url;
        size_t cap;
        HttpError error;
    };
    const Case cases[] = {
        {m_Server.Url("/blob"), 100000, HttpError::TooLarge},         // refused on its Content-Length
        {unannounced.Url("/big"), 100000, HttpError::TooLarge},       // refused as it grows past the cap
        {m_Server.Url("/blob"), kBlobSize, HttpError::None},          // exactly the cap fits
    };
    // The default cap is 64 MiB, which is 67108864 bytes.
    EXPECT_EQ(HttpRequest{}.maxBodyBytes, 64u * 1024 * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " cap " + std::to_string(c.cap));
        HttpResponse r = m_Client.Get({.url = c.url, .maxBodyBytes = c.cap});
        EXPECT_EQ(r.error, c.error) << ToString(r.error) << ": " << r.errorMessage;
        if (c.error == HttpError::None) {
            EXPECT_EQ(r.body, m_Server.Blob());
            continue;
        }
        // Bytes that arrived before the refusal are dropped, so a caller cannot take a cut body
        // for a whole one.
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.errorMessage.find(c.url), std::string::npos) << r.errorMessage;
        EXPECT_NE(r.errorMessage.find("larger than the 100000 bytes kept in memory"), std::string::npos)
            << r.errorMessage;
    }
}

TEST_F(HttpClientTest, ARequestThatStallsTimesOutEvenWithoutATransferLimit) {
    EXPECT_GT(HttpRequest{}.stallSeconds, 0);
    // Runs once into memory and once into a file, since both must obey the stall limit. With the
    // transfer limit at 0, the 1 s stall limit is the one that ends the request.
    for (bool download : {false, true}) {
        SCOPED_TRACE(download ? "download" : "in memory");
        // The server holds its answer back; neither request has a whole-transfer limit.
        HttpRequest request{.url = m_Server.Url("/sleep"), .timeoutSeconds = 0, .stallSeconds = 1};
        if (download) request.downloadPath = m_Dir / "late.bin";
        HttpResponse r = m_Client.Get(request);
        EXPECT_EQ(r.error, HttpError::Timeout) << ToString(r.error) << ": " << r.errorMessage;
        EXPECT_NE(r.errorMessage.find("/sleep"), std::string::npos) << r.errorMessage;
        // In the download pass this rules out both late.bin and a partial file next to it.
        EXPECT_TRUE(DirEntries().empty());
    }
    m_Server.Release();
}

TEST_F(HttpClientTest, PartsOfKilledDownloadsAreRemovedAndNothingElse) {
    fs::create_directories(m_Dir / "sub");
    // Only a name with a hexadecimal part before ".part" counts as a leftover. That fits
    // asset.bin.1f3a.part and sub/level.json.deadbeef0042.part, hence the 2 below; keep.part has
    // no such part, and xyz is not hexadecimal.
    for (const char* name : {"asset.bin.1f3a.part", "sub/level.json.deadbeef0042.part", "keep.part",
                             "notes.txt", "odd.bin.xyz.part", "asset.bin"})
        WriteFile(m_Dir / name, "x");
    EXPECT_EQ(HttpClient::RemoveStaleDownloads(m_Dir), 2u);
    EXPECT_EQ(DirEntries(), (std::set<std::string>{"asset.bin", "keep.part", "notes.txt", "odd.bin.xyz.part", "sub"}));
    // The search goes into subdirectories but leaves them in place, even when they end up empty.
    EXPECT_TRUE(fs::is_empty(m_Dir / "sub"));
    // A directory that does not exist yields 0 and no exception, so callers need not check for it
    // first.
    EXPECT_EQ(HttpClient::RemoveStaleDownloads(m_Dir / "absent"), 0u);
}

TEST_F(HttpClientTest, CancelStopsAnInFlightDownloadPromptly) {
    struct Case {
        const char* path;
        bool bodyFlowing;  // false: the server has not answered, the worker sits in poll
    };
    for (const Case& c : {Case{"/stream", true}, Case{"/sleep", false}}) {
        SCOPED_TRACE(c.path);
        fs::path target = m_Dir / "big.bin";
        std::atomic<bool> completed{false};
        HttpTask task =
            m_Client.Send({.url = m_Server.Url(c.path), .downloadPath = target},
                          {.onComplete = [&completed](const HttpResponse&) { completed = true; }});
        // Cancelling has to work in both states: while body bytes are flowing, and while the
        // worker is still waiting for an answer. The second shows no progress to poll for, so a
        // short sleep gives the worker time to get there.
        if (c.bodyFlowing) {
            ASSERT_TRUE(WaitForBytes(task));
            EXPECT_EQ(task.Progress().expected, std::optional<int64_t>(HttpTest::kStreamSize));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // If the task had already ended, the Cancel below would prove nothing.
        EXPECT_FALSE(task.IsDone());
        task.Cancel();
        // Well inside libcurl's 1 s poll, so only the wake-up can meet it.
        ASSERT_TRUE(task.WaitFor(0.5));
        EXPECT_TRUE(completed);
        EXPECT_EQ(task.Result().error, HttpError::Cancelled);
        EXPECT_NE(task.Result().errorMessage.find(c.path), std::string::npos);
        // The partial file must be gone by the time the task counts as done, not at some later
        // point.
        EXPECT_TRUE(DirEntries().empty());
        EXPECT_EQ(m_Client.PendingCount(), 0u);
    }
}

TEST_F(HttpClientTest, CompletionRunsOnAWorkerBeforeTheTaskIsDone) {
    // Neither variable is atomic. The test reads them only after Wait, so the callback has to be
    // finished before the task is reported as done.
    std::thread::id callbackThread;
    long status = 0;
    HttpTask task =
        m_Client.Send({.url = m_Server.Url("/hello")}, {.onComplete = [&](const HttpResponse& r) {
                          callbackThread = std::this_thread::get_id();
                          status = r.statusCode;
                      }});
    task.Wait();
    EXPECT_EQ(status, 200);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(task.Result().body, "hello");
    // A task that was never sent counts as done and holds an error, so asking it for a result does
    // not block.
    EXPECT_TRUE(HttpTask().IsDone());
    EXPECT_EQ(HttpTask().Result().error, HttpError::Other);
}

TEST(HttpClientShutdown, DestroyingTheClientCancelsRunningAndQueuedRequests) {
    HttpTest::TestHttpServer server;
    std::atomic<int> completions{0};
    // Declared outside the block so that the handles outlive the client and can still be asked for
    // their results.
    HttpTask running, queued;
    {
        // With a single worker the first stream keeps it busy and the second request has to stay
        // in the queue.
        HttpClient client(1);
        HttpCallbacks callbacks{
            .onComplete = [&completions](const HttpResponse&) { ++completions; }};
        running = client.Send({.url = server.Url("/stream")}, callbacks);
        queued = client.Send({.url = server.Url("/stream")}, callbacks);
        for (int i = 0; i < 500 && running.Progress().received == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Makes sure that one request is really in flight and the other has not started when the
        // client is destroyed.
        ASSERT_GT(running.Progress().received, 0);
        EXPECT_EQ(queued.Progress().received, 0);
    }
    // Nothing waits here: the destructor itself has to finish both tasks before it returns.
    EXPECT_TRUE(running.IsDone());
    EXPECT_TRUE(queued.IsDone());
    EXPECT_EQ(running.Result().error, HttpError::Cancelled);
    EXPECT_EQ(queued.Result().error, HttpError::Cancelled);
    // The completion callback runs once per request, including the one that never reached the
    // worker.
    EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace Engine
