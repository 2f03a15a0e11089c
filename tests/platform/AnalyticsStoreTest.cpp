/*
 * Drives the analytics store inside a running engine and checks what reaches its SQLite file,
 * often by running SQL against the file's path instead of asking the store. Record puts an event
 * in a queue, and the end of a frame, a loss of focus, a quit, a full batch or an explicit Flush
 * moves the queue into the file. Where a background writer does that work, the tests call
 * WaitForWriter before they read, since an earlier count would depend on thread timing. Later
 * tests put the store in front of a locked file, a damaged file and a directory it cannot use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/AnalyticsTestRuntime.h"

namespace {

using Platform::AnalyticsStore;

// The count comes back as text, so callers compare it with "0" or "500". A query that gives no
// rows becomes "", which equals no number, so a failed read cannot pass as a count of zero.
std::string CountIn(const std::filesystem::path& db) {
    auto rows = ReadRows(db, "SELECT count(*) FROM events");
    return rows.empty() ? "" : rows[0][0];
}

TEST(AnalyticsStore, EventsAreReadableFromTheFileAfterTheRuntimeIsGone) {
    AnalyticsTestRuntime fx;
    fx.Start();
    // 30 frames give 0.5 s, that is 60 frames a second. Both time checks below rest on this:
    // game_time must be 0.5 and utc_time the start time plus 0.5.
    fx.Runtime().RunFrames(30);  // half a second of game time
    fx.Store().Record("gameanalytics", "progression", R"({"status":"start","progression01":"Level-1"})");
    fx.Store().Record("facebook", "fb_mobile_level_achieved", R"({"Level":"Level-1","Success":1})");
    // An empty parameter text is stored as the empty object "{}", which the check on rows[2][3]
    // confirms.
    fx.Store().Record("facebook", "no_params", "");
    fx.Stop();

    // ORDER BY id keeps the order of recording, so row 0 is the first Record call and row 2 the
    // third. The json_extract column shows that SQL can look inside the stored parameters.
    auto rows = ReadRows(fx.DbPath(),
                         "SELECT service, name, json_extract(parameters, '$.Level'), parameters, game_time, "
                         "utc_time, session_id FROM events ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "gameanalytics");
    EXPECT_EQ(rows[0][1], "progression");
    EXPECT_EQ(rows[1][2], "Level-1");
    EXPECT_EQ(rows[2][3], "{}");
    // Cells are text, so the times are parsed back to numbers and compared within a millisecond.
    EXPECT_NEAR(std::stod(rows[0][4]), 0.5, 1e-3);
    EXPECT_NEAR(std::stod(rows[0][5]), AnalyticsTestRuntime::START_UTC + 0.5, 1e-3);
    EXPECT_EQ(rows[0][6], rows[2][6]);

    // A second run appends under a new session.
    fx.Start();
    fx.Store().Record("facebook", "activate_app", "{}");
    // Taken before Stop, because the store goes away with its runtime.
    int64_t second = fx.Store().SessionId();
    fx.Stop();
    auto sessions = ReadRows(fx.DbPath(), "SELECT DISTINCT session_id FROM events ORDER BY session_id");
    ASSERT_EQ(sessions.size(), 2u);
    // The ids are sorted, so finding the second run's id at index 1 also requires it to sort after
    // the first run's.
    EXPECT_EQ(sessions[1][0], std::to_string(second));
}

TEST(AnalyticsStore, QueuedEventsReachTheFileAtEachFlushPoint) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each is
        // handed the runtime built for its own case.
        void (*trigger)(Engine::Runtime&);
    };
    const Case cases[] = {
        {"end of frame", [](Engine::Runtime& rt) { rt.Step(); }},
        {"focus loss", [](Engine::Runtime& rt) { rt.SetApplicationFocus(false); }},
        {"quit", [](Engine::Runtime& rt) { rt.Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsTestRuntime fx;
        fx.Start();
        fx.Store().Record("svc", "a", "{}");
        fx.Store().Record("svc", "b", "{}");
        // Waiting first gives the zero below its meaning: the writer has nothing left to do, so
        // the events are absent because they were not handed over yet, not because the write is
        // slow.
        ASSERT_TRUE(fx.Store().WaitForWriter());
        EXPECT_EQ(CountIn(fx.DbPath()), "0");
        EXPECT_EQ(fx.Store().QueuedCount(), 2u);
        c.trigger(fx.Runtime());
        // The trigger may only hand the batch to the writer thread, so the file is read after the
        // writer has finished.
        ASSERT_TRUE(fx.Store().WaitForWriter());
        EXPECT_EQ(CountIn(fx.DbPath()), "2");
        EXPECT_EQ(fx.Store().QueuedCount(), 0u);
    }
}

TEST(AnalyticsStore, AFullQueueGoesToTheWriterWithoutWaitingForTheFrame) {
    AnalyticsTestRuntime fx;
    // With a batch of 3, two events stay queued and the third fills the batch. No frame is stepped
    // in this test, so the end of a frame cannot be what writes them.
    fx.Start({.batchSize = 3});
    fx.Store().Record("svc", "1", "{}");
    fx.Store().Record("svc", "2", "{}");
    ASSERT_TRUE(fx.Store().WaitForWriter());
    EXPECT_EQ(CountIn(fx.DbPath()), "0");
    fx.Store().Record("svc", "3", "{}");
    ASSERT_TRUE(fx.Store().WaitForWriter());
    EXPECT_EQ(CountIn(fx.DbPath()), "3");
}

TEST(AnalyticsStore, FocusLossAndQuitWriteBeforeReturning) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "focus loss");
        AnalyticsTestRuntime fx;
        fx.Start();
        for (int i = 0; i < 500; ++i) fx.Store().Record("svc", "e", "{}");
        if (quit)
            fx.Runtime().Quit();
        else
            fx.Runtime().SetApplicationFocus(false);
        // There is no WaitForWriter here on purpose: all 500 events must be in the file by the
        // time the call returns, since the process may be suspended or ended right after it.
        EXPECT_EQ(CountIn(fx.DbPath()), "500");
    }
}

TEST(AnalyticsStore, EventsWaitWhileAnotherToolHoldsTheFile) {
    AnalyticsTestRuntime fx;
    fx.Start();
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(fx.DbPath().c_str(), &tool), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything. The store's
    // writes are held off until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(tool, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    fx.Store().Record("svc", "held", "{}");
    // A flush that cannot write returns false and leaves the event in the queue, so nothing is
    // lost while the lock lasts.
    EXPECT_FALSE(fx.Store().Flush());
    EXPECT_EQ(fx.Store().QueuedCount(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, fx.DbPath().string()));
    // A locked file is not a damaged one, so it must not be moved aside.
    EXPECT_FALSE(std::filesystem::exists(fx.Dir() / "analytics.db.corrupt"));
    sqlite3_exec(tool, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(tool);
    fx.Store().Record("svc", "later", "{}");
    EXPECT_TRUE(fx.Store().Flush());
    auto events = fx.Store().Query("svc");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "held");  // the held-back event keeps its place
    EXPECT_EQ(events[1].name, "later");
}

TEST(AnalyticsStore, QueryAndCountFilterByServiceAndName) {
    AnalyticsTestRuntime fx;
    fx.Start();
    fx.Store().Record("a", "x", R"({"n":1})");
    fx.Store().Record("a", "y", R"({"n":2})");
    fx.Store().Record("b", "x", R"({"n":3})");
    fx.Store().Record("b", "x", "not json");

    struct Case {
        const char* service;
        const char* name;
        size_t count;
    };
    // An empty filter matches everything. {"", "x"} gives 3, one event from service a and two from
    // b, while the unknown service c gives 0 and no error.
    for (const Case& c : {Case{"", "", 4}, Case{"a", "", 2}, Case{"", "x", 3}, Case{"b", "x", 2}, Case{"c", "", 0}}) {
        SCOPED_TRACE(std::string(c.service) + "/" + c.name);
        // No Step or Flush comes before this, so both calls must take in events recorded in the
        // same frame.
        EXPECT_EQ(fx.Store().Count(c.service, c.name), c.count);
        EXPECT_EQ(fx.Store().Query(c.service, c.name).size(), c.count);
    }
    auto bx = fx.Store().Query("b", "x");
    ASSERT_EQ(bx.size(), 2u);
    EXPECT_EQ(bx[0].parameters["n"], 3);
    EXPECT_EQ(bx[1].parameters, "not json");  // text that is not JSON is kept as a JSON string
    EXPECT_EQ(bx[0].sessionId, fx.Store().SessionId());
}

TEST(AnalyticsStore, TextThatIsNeitherJsonNorUtf8IsKeptWithItsBadBytesReplaced) {
    AnalyticsTestRuntime fx;
    fx.Start();
    // Bound as a parameter, a quote or a statement in the text is only text.
    fx.Store().Record("a", "x", "ok\xff'); DROP TABLE events; --");
    auto stored = fx.Store().Query("a", "x");
    ASSERT_EQ(stored.size(), 1u);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. One bad byte becomes one
    // such character and the text around it is unchanged.
    EXPECT_EQ(stored[0].parameters, "ok\xef\xbf\xbd'); DROP TABLE events; --");
}

TEST(AnalyticsStore, ADamagedFileIsMovedAsideAndANewOneWorks) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a'); }},
        {"valid header, garbage pages",
         [](const std::filesystem::path& p) {
             // The length 16 is given because the header ends in a zero byte, at which a plain C
             // string would stop. With 8176 more bytes the file is 8192 bytes long.
             std::ofstream(p, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(8176, '\x7f');
         }},
        {"tables of another shape",
         [](const std::filesystem::path& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // This is a sound database that SQLite opens without complaint; only the columns of
             // its events table are wrong, so a successful open does not prove the file usable.
             sqlite3_exec(db, "CREATE TABLE events (x INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a folder in its place", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsTestRuntime fx;
        // The damage must be done before Start, as the store is to meet it while opening. The log
        // capture is also set up first, to hear the error reported then.
        c.damage(fx.DbPath());
        LogCapture log;
        fx.Start();
        EXPECT_TRUE(fx.Store().IsOpen());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, fx.DbPath().string()));
        EXPECT_TRUE(std::filesystem::exists(fx.Dir() / "analytics.db.corrupt"));
        fx.Store().Record("svc", "after", "{}");
        EXPECT_EQ(fx.Store().Count("svc", "after"), 1u);
        fx.Stop();
        // The one event is found under the original name, so the store really went on in a new
        // file there and not in the one moved aside.
        EXPECT_EQ(CountIn(fx.DbPath()), "1");
    }
}

TEST(AnalyticsStore, FileDamagedWhileRunningIsReplacedAndTheBatchKept) {
    AnalyticsTestRuntime fx;
    fx.Start();
    fx.Store().Record("svc", "before", "{}");
    ASSERT_TRUE(fx.Store().Flush());
    {
        // Another writer ruins the file's pages behind the store's back.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fx.DbPath().c_str(), &db), SQLITE_OK);
        // The checkpoint copies the write-ahead log into the main file and empties the log.
        // Otherwise good copies of the pages could still be read from the log and hide the damage
        // done below.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::fstream f(fx.DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite's database header is the first 100 bytes. Leaving it whole keeps the file
        // recognisable, while bytes 100 to 3999 are spoiled.
        f.seekp(100);
        f << std::string(3900, '\x11');
        // Three blocks of 4096 bytes follow, covering bytes 4096 to 16383.
        f.seekp(4096);
        f << std::string(4096 * 3, '\x22');
    }
    LogCapture log;
    fx.Store().Record("svc", "after", "{}");
    // The end of this frame sends the batch to the ruined file. The count below finds "after" only
    // if that same batch is written again to the replacement.
    fx.Runtime().Step();
    EXPECT_EQ(fx.Store().Count("svc", "after"), 1u);
    EXPECT_TRUE(std::filesystem::exists(fx.Dir() / "analytics.db.corrupt"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, fx.DbPath().string()));
}

TEST(AnalyticsStore, WithoutAUsableDirectoryEventsAreDroppedQuietly) {
    AnalyticsTestRuntime fx;
    // The data directory is a plain file: nothing can be created inside it.
    std::filesystem::path blocked = fx.Dir() / "blocked";
    std::ofstream(blocked) << "x";
    Engine::RuntimeConfig config;
    config.dataDirectory = blocked;
    LogCapture log;
    // Built by hand because the fixture would use its own directory; fx only lends the folder here
    // and is never started.
    Engine::Runtime rt(config);
    auto& store = rt.AddSystem<AnalyticsStore>(rt);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, (blocked / "analytics.db").string()));
    store.Record("svc", "lost", "{}");
    rt.Step();
    // With no file open the store discards the event, so neither the count nor the queue grows,
    // even after a frame.
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.QueuedCount(), 0u);
}

}  // namespace
