#pragma once
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/System.h"

struct sqlite3;

namespace Engine {
class Runtime;
}

namespace Platform {

// One event as the store keeps it.
struct AnalyticsEvent {
    int64_t id = 0;
    std::string service;
    std::string name;
    nlohmann::json parameters;
    double gameTime = 0;  // the engine's game time when recorded
    double utcTime = 0;   // the engine clock's UTC wall time, seconds since the Unix epoch
    int64_t sessionId = 0;
};

// The local analytics database that every analytics service writes to: an SQLite file
// ("analytics.db" in the data directory, WAL mode) that other tools may read while the game runs.
// Events are stamped and queued on the main thread; at the end of each frame, or when the queue
// holds a batch, they go to a writer thread that stores them in one transaction, so the frame
// never waits for the disk. Focus loss, quit and destruction wait until everything is written.
// A damaged or unopenable file is moved aside as ".corrupt" and a new one started.
// Call it from the main thread; other threads post their events through the main-thread queue.
//
//   CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, started_utc REAL NOT NULL);
//   CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT NOT NULL,
//       name TEXT NOT NULL, parameters TEXT NOT NULL, game_time REAL NOT NULL,
//       utc_time REAL NOT NULL, session_id INTEGER NOT NULL REFERENCES sessions(id));
//   CREATE TABLE uploads (event_id INTEGER PRIMARY KEY);  -- events a collector has accepted
class AnalyticsStore : public Engine::System {
public:
    static constexpr const char* FILE_NAME = "analytics.db";
    static constexpr size_t DEFAULT_BATCH_SIZE = 64;
    // Beyond this many unwritten events (the file stays locked or unwritable) the oldest are dropped.
    static constexpr size_t MAX_QUEUED = 10000;

    explicit AnalyticsStore(Engine::Runtime& runtime, size_t batchSize = DEFAULT_BATCH_SIZE);
    ~AnalyticsStore() override;
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    // Queues one event, stamped with the engine clock. Parameter text that is not JSON is kept as a JSON string.
    void Record(std::string_view service, std::string_view name, std::string_view parametersJson = "{}");

    // Hands the queue to the writer and waits until it is written. False when it could not be written yet.
    bool Flush();
    // Waits until what the writer was handed is written, without handing it the queue.
    bool WaitForWriter();

    // Flushes, then the stored events, oldest first; an empty service or name matches any.
    std::vector<AnalyticsEvent> Query(std::string_view service = {}, std::string_view name = {});
    size_t Count(std::string_view service = {}, std::string_view name = {});

    // Flushes, then up to `limit` (0: all) stored events of the service not yet marked uploaded, oldest first.
    std::vector<AnalyticsEvent> QueryNotUploaded(std::string_view service, size_t limit = 0);
    size_t CountNotUploaded(std::string_view service = {});
    // Marks stored events as uploaded to a collector, in one transaction. False when it could not.
    bool MarkUploaded(const std::vector<int64_t>& ids);

    const std::filesystem::path& Path() const { return m_Path; }
    bool IsOpen() const { return m_Open; }
    int64_t SessionId() const { return m_SessionId; }
    // Recorded events not yet in the file.
    size_t QueuedCount() const;

    void OnEndFrame(Engine::Runtime&) override { HandOff(); }

private:
    struct Pending {
        std::string service, name, parameters;
        double gameTime, utcTime;
    };

    void HandOff();
    void WriterLoop();
    bool Write(const std::deque<Pending>& batch);
    bool WriteBatch(const std::deque<Pending>& batch, int& code, std::string& error);
    void Open(double startedUtc);
    bool TryOpen(double startedUtc, int& code, std::string& error);
    void Close();
    void MoveAside();

    Engine::Runtime& m_Runtime;
    std::filesystem::path m_Path;
    size_t m_BatchSize;
    std::vector<Pending> m_Batch;  // main thread only

    std::mutex m_DbMutex;  // the connection: the writer while it writes, the main thread while it reads
    sqlite3* m_Db = nullptr;
    bool m_Failing = false;  // the last write failed: its error is logged once per streak
    std::atomic<bool> m_Open{false};
    std::atomic<int64_t> m_SessionId{0};

    mutable std::mutex m_Mutex;  // everything below
    std::condition_variable m_Wake, m_Idle;
    std::deque<Pending> m_HandedOff;
    size_t m_InFlight = 0;
    uint64_t m_Attempts = 0;
    bool m_LastFailed = false;
    bool m_RetryNow = false;
    bool m_Stop = false;
    size_t m_Dropped = 0;

    Engine::Subscription m_OnFocus, m_OnQuit;
    std::thread m_Writer;  // last: it starts once everything above exists
};

}  // namespace Platform
