/*
 * Follows analytics events from FirebaseBinding into the local event store and on to a collector
 * played by a test server. The store sits between the two: logging adds rows, an accepted upload
 * marks them, and the rows outlast a restart because the fixture keeps one data directory. Start
 * must run before anything is logged, and uploads are awaited by stepping the runtime. The tests
 * compare what the store still counts as pending with what the server received.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/services/PlatformBridge.h"
#include "platform/NativeFirebaseAnalytics.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "tests/platform/AnalyticsTestRuntime.h"
#include "tests/platform/NativeTestServer.h"

using Platform::NativeFirebaseAnalytics;
using Quillon::HyperCasual::FirebaseBinding;

namespace {

// The SDK's analytics binding on the desktop stand-in and the local store; restarts keep the data directory.
class NativeFirebaseAnalyticsTest : public testing::Test {
protected:
    // The reference returned belongs to the runtime started here, so it must not be used after the
    // next Start.
    NativeFirebaseAnalytics& Start(Platform::AnalyticsUploadSettings settings = {}) {
        Engine::Runtime& rt = m_Env.Start({.services = false});
        rt.AddSystem<Engine::PlatformBridge>(rt);
        return rt.AddSystem<NativeFirebaseAnalytics>(rt, settings);
    }
    // An interval of 0 spares the tests from waiting between uploads. The default of 100 puts a
    // test's few events into a single request, while 1 gives every event its own.
    Platform::AnalyticsUploadSettings Collector(size_t batchSize = 100) {
        return {.collectorAddress = m_Server.Url("/collect"), .batchSize = batchSize, .intervalSeconds = 0};
    }
    // Names of the events the collector accepted, in order.
    std::vector<std::string> Collected() {
        std::vector<std::string> names;
        for (const std::string& body : m_Server.Collected()) {
            // A body that is not JSON, or lacks one of the fields read here, throws and so fails
            // the test instead of being skipped.
            nlohmann::json batch = nlohmann::json::parse(body);
            for (const auto& e : batch.at("events")) names.push_back(e.at("name"));
        }
        return names;
    }

    // Declared before the runtime's holder and so destroyed after it: the server is still there
    // while the runtime shuts down.
    NativeTestServer m_Server;
    AnalyticsTestRuntime m_Env;
};

TEST_F(NativeFirebaseAnalyticsTest, EventsAndPropertiesGoToTheStoreWhileConsentIsGiven) {
    Start();
    FirebaseBinding::LogEvent("level_start");
    FirebaseBinding::LogEvent("ad", {{"placement", "RV_Upgrade_CASHIER"}, {"count", 3}});
    FirebaseBinding::SetProperty("ad_network", "organic");
    FirebaseBinding::SetConsent(false);
    // Logged without consent, the event is lost rather than postponed; it does not turn up once
    // consent returns.
    FirebaseBinding::LogEvent("dropped");
    FirebaseBinding::SetConsent(true);
    FirebaseBinding::LogEvent("level_complete");

    auto events = m_Env.Store().Query(NativeFirebaseAnalytics::SERVICE);
    // Four rows: two events, the property stored as a "user_property" event, and the one logged
    // after consent came back. The assertion protects the indexing below.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[1].parameters, (nlohmann::json{{"placement", "RV_Upgrade_CASHIER"}, {"count", 3}}));
    EXPECT_EQ(events[2].name, "user_property");
    EXPECT_EQ(events[2].parameters, (nlohmann::json{{"name", "ad_network"}, {"value", "organic"}}));
    EXPECT_EQ(events[3].name, "level_complete");
}

TEST_F(NativeFirebaseAnalyticsTest, QueuedEventsSurviveARestartAndUploadOnceTheCollectorAnswers) {
    Start();  // no collector: everything stays local
    FirebaseBinding::LogEvent("first");
    FirebaseBinding::LogEvent("second");
    m_Env.Runtime().RunFrames(3);
    EXPECT_EQ(m_Env.Store().CountNotUploaded(NativeFirebaseAnalytics::SERVICE), 2u);

    // Set before the restart, so that the first upload attempt already meets a refusal.
    m_Server.SetCollectStatus(503);
    NativeFirebaseAnalytics& analytics = Start(Collector(1));
    FirebaseBinding::LogEvent("third");
    ASSERT_TRUE(StepUntil(m_Env.Runtime(), [&] { return !analytics.UploadInFlight(); }));
    m_Env.Runtime().RunFrames(2);
    // The two events of the first run and "third" are all still pending, as a refused batch is not
    // marked.
    EXPECT_EQ(m_Env.Store().CountNotUploaded(NativeFirebaseAnalytics::SERVICE), 3u);  // refused: kept

    m_Server.SetCollectStatus(200);
    // Nothing new is logged here: the pending rows are retried without a fresh event to set them
    // off.
    ASSERT_TRUE(StepUntil(m_Env.Runtime(),
                          [&] { return m_Env.Store().CountNotUploaded(NativeFirebaseAnalytics::SERVICE) == 0; }));
    EXPECT_EQ(Collected(), (std::vector<std::string>{"first", "second", "third"}));  // oldest first, in batches of one

    Start(Collector());  // nothing is sent twice after a restart
    m_Env.Runtime().RunFrames(5);
    // Three events in batches of one made three requests; a repeated event would add a fourth. The
    // store also still holds three rows, so uploading marks them and does not delete them.
    EXPECT_EQ(m_Server.Collected().size(), 3u);
    EXPECT_EQ(m_Env.Store().Count(NativeFirebaseAnalytics::SERVICE), 3u);
}

TEST_F(NativeFirebaseAnalyticsTest, OnlyFirebaseEventsAreUploaded) {
    NativeFirebaseAnalytics& analytics = Start(Collector());
    // Written straight to the store under another service's name, since the binding only records
    // for its own.
    m_Env.Store().Record("gameanalytics", "design", R"({"eventId": "a"})");
    FirebaseBinding::LogEvent("ad_fill");
    ASSERT_TRUE(StepUntil(m_Env.Runtime(), [&] { return m_Server.Collected().size() == 1; }));
    // The server may have the body before the runtime has dealt with the reply, so the end of the
    // upload is awaited as well.
    ASSERT_TRUE(StepUntil(m_Env.Runtime(), [&] { return !analytics.UploadInFlight(); }));
    EXPECT_EQ(Collected(), std::vector<std::string>{"ad_fill"});
    EXPECT_EQ(m_Env.Store().CountNotUploaded("gameanalytics"), 1u);
}

TEST_F(NativeFirebaseAnalyticsTest, AStoreFileFromBeforeUploadsCountsItsEventsAsNotUploaded) {
    {
        // The file is built by hand before Start opens it, with an events table that has no column
        // for the upload state. The session inserted first gets id 1, which the event row refers
        // to.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_Env.DbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, R"sql(
            CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, started_utc REAL NOT NULL);
            CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT NOT NULL, name TEXT NOT NULL,
                parameters TEXT NOT NULL, game_time REAL NOT NULL, utc_time REAL NOT NULL,
                session_id INTEGER NOT NULL REFERENCES sessions(id));
            INSERT INTO sessions (started_utc) VALUES (1);
            INSERT INTO events (service, name, parameters, game_time, utc_time, session_id)
                VALUES ('firebase', 'old_event', '{}', 0, 1, 1);)sql",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    Start();
    EXPECT_EQ(m_Env.Store().Count(), 1u);
    EXPECT_EQ(m_Env.Store().CountNotUploaded(NativeFirebaseAnalytics::SERVICE), 1u);
    auto pending = m_Env.Store().QueryNotUploaded(NativeFirebaseAnalytics::SERVICE);
    ASSERT_EQ(pending.size(), 1u);
    // The old row can be marked like a new one, which brings the pending count from 1 to 0.
    EXPECT_TRUE(m_Env.Store().MarkUploaded({pending[0].id}));
    EXPECT_EQ(m_Env.Store().CountNotUploaded(), 0u);
}

TEST_F(NativeFirebaseAnalyticsTest, TheAppInstanceIdIsAnsweredToFirebaseManagerAndKeptAcrossRestarts) {
    std::vector<std::string> ids;
    // A plain component under the receiver's name takes the place of FirebaseManager and collects
    // the ids. The object goes with its runtime, so this has to be repeated after each Start.
    auto capture = [&] {
        auto& manager = m_Env.Runtime().CreateGameObject(NativeFirebaseAnalytics::RECEIVER).AddComponent<Engine::Component>();
        manager.RegisterMessage("AppInstanceIdReceived", [&](const std::string& id) { ids.push_back(id); });
    };
    Start();
    capture();
    FirebaseBinding::RequestAppInstanceId();
    m_Env.Runtime().Step();
    Start();
    capture();
    FirebaseBinding::RequestAppInstanceId();
    m_Env.Runtime().Step();
    // Exactly one answer per request; the ids are then compared across the two runs.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].size(), 32u);
    EXPECT_EQ(ids[0], ids[1]);
}

}  // namespace
