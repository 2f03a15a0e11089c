/*
 * Keeps analytics events in an SQLite file without making the recording thread wait for the disk.
 * Record stamps events into a batch that belongs to the main thread, HandOff moves it to a queue
 * under m_Mutex, and WriterLoop takes that queue and stores it through Write and WriteBatch. The
 * connection has its own lock, m_DbMutex, shared by the writer and the methods that read or mark
 * events. The reading methods flush first and take m_DbMutex only afterwards, because the writer
 * needs it to finish the flush. Open replaces a file it cannot use.
 */
#include "platform/AnalyticsStore.h"

#include "engine/base/JsonText.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"

namespace Platform {

namespace {

// Run at each open, so each statement must do nothing when its table or index is already there.
// AUTOINCREMENT never reuses an id, which lets ORDER BY id stand for the order of insertion.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS sessions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    started_utc REAL NOT NULL);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    service TEXT NOT NULL,
    name TEXT NOT NULL,
    parameters TEXT NOT NULL,
    game_time REAL NOT NULL,
    utc_time REAL NOT NULL,
    session_id INTEGER NOT NULL REFERENCES sessions(id));
CREATE INDEX IF NOT EXISTS events_by_service_name ON events(service, name);
CREATE TABLE IF NOT EXISTS uploads (event_id INTEGER PRIMARY KEY);
)sql";
// Files made before uploads were tracked gain the uploads table on open; their events count as not uploaded.

constexpr const char* SELECT_EVENTS = "SELECT id, service, name, parameters, game_time, utc_time, session_id FROM events";

constexpr const char* INSERT_EVENT =
    "INSERT INTO events (service, name, parameters, game_time, utc_time, session_id) VALUES (?, ?, ?, ?, ?, ?)";
// Numbered parameters let one bind serve both uses: an empty argument makes its half true for each
// row, otherwise the column must match.
constexpr const char* FILTER = " WHERE (?1 = '' OR service = ?1) AND (?2 = '' OR name = ?2)";

// The low byte is the primary result code and the higher bits add detail: SQLITE_CORRUPT_VTAB is
// 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file that cannot be opened is replaced, unless it is only busy or the machine short of memory or space.
bool IsUnopenable(int code) {
    int primary = code & 0xff;
    return primary != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM &&
           primary != SQLITE_FULL;
}

// A prepared statement that finalises itself.
class Statement {
public:
    // On failure SQLite leaves m_Stmt null, which sqlite3_finalize accepts, so the destructor
    // needs no check. Callers test Ok() before they bind or step.
    Statement(sqlite3* db, const std::string& sql) {
        m_Code = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_Stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_Code == SQLITE_OK; }
    sqlite3_stmt* Get() const { return m_Stmt; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call. A NULL
    // would be refused by the NOT NULL columns and would match no row in the filters.
    void BindText(int index, std::string_view text) {
        // An empty view may have no data at all, which SQLite would bind as NULL.
        sqlite3_bind_text(m_Stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(m_Stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_Stmt, column))
                    : std::string();
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
    int m_Code = SQLITE_OK;
};

// Returns text that ReadEvent can parse again: valid JSON comes back unchanged, an empty view
// becomes {}, and level 3, which is not JSON, becomes the JSON string "level 3".
std::string ValidParameters(std::string_view service, std::string_view name, std::string_view text) {
    if (text.empty()) return "{}";
    std::string error;
    if (Engine::JsonText::Parse(text, error)) return std::string(text);
    Engine::Log::Warning("analytics store: event {}/{} has parameters that are not JSON; kept as text", service, name);
    // Text that is not UTF-8 is kept with its bad bytes replaced: writing it as is would throw.
    return *Engine::JsonText::Dump(nlohmann::json(std::string(text)), error);
}

// Reads columns by position, so it depends on the column order of SELECT_EVENTS. Parameters that
// do not parse come back as a JSON string.
AnalyticsEvent ReadEvent(const Statement& select) {
    AnalyticsEvent e;
    e.id = sqlite3_column_int64(select.Get(), 0);
    e.service = select.Text(1);
    e.name = select.Text(2);
    std::string parameters = select.Text(3);
    std::string error;
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(parameters, error);
    e.parameters = parsed ? std::move(*parsed) : nlohmann::json(parameters);
    e.gameTime = sqlite3_column_double(select.Get(), 4);
    e.utcTime = sqlite3_column_double(select.Get(), 5);
    e.sessionId = sqlite3_column_int64(select.Get(), 6);
    return e;
}

}  // namespace

AnalyticsStore::AnalyticsStore(Engine::Runtime& runtime, size_t batchSize)
    : m_Runtime(runtime), m_BatchSize(batchSize == 0 ? 1 : batchSize) {
    std::filesystem::path dir =
        runtime.Config().dataDirectory.empty() ? std::filesystem::current_path() : runtime.Config().dataDirectory;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    m_Path = dir / FILE_NAME;
    // Open runs without m_DbMutex here, which holds only because the writer thread does not start
    // until the end of the constructor.
    Open(runtime.GetClock().UtcNowSeconds());
    m_OnFocus = runtime.OnFocusChanged.Subscribe([this](bool hasFocus) {
        if (!hasFocus) Flush();
    });
    m_OnQuit = runtime.OnQuitting.Subscribe([this] { Flush(); });
    m_Writer = std::thread([this] { WriterLoop(); });
}

AnalyticsStore::~AnalyticsStore() {
    Flush();
    {
        std::lock_guard lock(m_Mutex);
        // The flush above may have failed. With m_Stop set the writer cuts its backoff short,
        // tries at most once more if events remain, and then leaves whatever the result.
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Writer.join();
    if (!m_HandedOff.empty())
        Engine::Log::Error("analytics store: {} events could not be written to {} and are lost", m_HandedOff.size(),
                           m_Path.string());
    Close();
}

void AnalyticsStore::Record(std::string_view service, std::string_view name, std::string_view parametersJson) {
    ::Engine::EventJournal::Note("analytics_event", [&] {
        return nlohmann::json{{"service", std::string(service)}, {"name", std::string(name)}};
    });
    if (!m_Open) {
        Engine::Log::Debug("analytics store: {} is not open; event {}/{} dropped", m_Path.string(), service, name);
        return;
    }
    const Engine::Clock& clock = m_Runtime.GetClock();
    m_Batch.push_back({std::string(service), std::string(name), ValidParameters(service, name, parametersJson),
                       clock.Time(), clock.UtcNowSeconds()});
    if (m_Batch.size() >= m_BatchSize) HandOff();
}

void AnalyticsStore::HandOff() {
    if (m_Batch.empty()) return;
    {
        std::lock_guard lock(m_Mutex);
        for (Pending& e : m_Batch) m_HandedOff.push_back(std::move(e));
        // With 10050 events waiting, the first 50, which are the oldest, are erased and m_Dropped
        // grows by 50. It returns to 0 only after a successful write, so the warning appears once
        // per streak.
        if (m_HandedOff.size() > MAX_QUEUED) {
            if (m_Dropped == 0)
                Engine::Log::Warning("analytics store: over {} unwritten events for {}; the oldest are dropped",
                                     MAX_QUEUED, m_Path.string());
            m_Dropped += m_HandedOff.size() - MAX_QUEUED;
            m_HandedOff.erase(m_HandedOff.begin(), m_HandedOff.end() - MAX_QUEUED);
        }
    }
    m_Batch.clear();
    m_Wake.notify_one();
}

bool AnalyticsStore::Flush() {
    HandOff();
    return WaitForWriter();
}

// Returns on either of two outcomes: nothing is left to write, or an attempt that ended after this
// call began has failed. Without the second, a file that stays locked would block the caller for
// good.
bool AnalyticsStore::WaitForWriter() {
    std::unique_lock lock(m_Mutex);
    uint64_t start = m_Attempts;
    // Cuts short the writer's backoff, which can be up to two seconds long.
    m_RetryNow = true;
    m_Wake.notify_one();
    m_Idle.wait(lock, [&] { return (m_HandedOff.empty() && m_InFlight == 0) || (m_Attempts > start && m_LastFailed); });
    return m_HandedOff.empty() && m_InFlight == 0;
}

size_t AnalyticsStore::QueuedCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Batch.size() + m_HandedOff.size() + m_InFlight;
}

// m_Mutex is held except during Write, so the main thread can hand off events while the disk is
// busy. m_InFlight counts the events taken in the meantime, so that waiters do not mistake the
// empty queue for finished work.
void AnalyticsStore::WriterLoop() {
    using namespace std::chrono_literals;
    auto backoff = 50ms;
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [&] { return m_Stop || !m_HandedOff.empty(); });
        if (m_HandedOff.empty()) return;
        std::deque<Pending> batch;
        batch.swap(m_HandedOff);
        m_InFlight = batch.size();
        m_RetryNow = false;
        lock.unlock();
        bool ok = Write(batch);
        lock.lock();
        m_InFlight = 0;
        ++m_Attempts;
        m_LastFailed = !ok;
        if (ok) {
            m_Dropped = 0;
        } else {
            // Older events go back before any handed off meanwhile.
            m_HandedOff.insert(m_HandedOff.begin(), std::make_move_iterator(batch.begin()),
                               std::make_move_iterator(batch.end()));
        }
        m_Idle.notify_all();
        if (ok) {
            backoff = 50ms;
        } else if (!m_Stop) {
            // New events alone do not end this wait; a flush or a stop does. The waits run 50,
            // 100, 200, 400, 800 and 1600 ms, then stay at 2 s until a write succeeds.
            m_Wake.wait_for(lock, backoff, [&] { return m_Stop || m_RetryNow; });
            backoff = std::min<std::chrono::milliseconds>(backoff * 2, 2s);
        } else {
            return;
        }
    }
}

// True means the batch is finished with, stored or dropped; false tells WriterLoop to put it back
// in the queue.
bool AnalyticsStore::Write(const std::deque<Pending>& batch) {
    std::lock_guard lock(m_DbMutex);
    if (!m_Db) {
        Engine::Log::Debug("analytics store: {} is not open; {} events dropped", m_Path.string(), batch.size());
        return true;
    }
    int code = SQLITE_OK;
    std::string error;
    if (!WriteBatch(batch, code, error) && IsDamaged(code)) {
        Engine::Log::Error("analytics store: {} is damaged ({}); moving it aside as {}.corrupt", m_Path.string(), error,
                           m_Path.filename().string());
        Close();
        MoveAside();
        // The batch is not empty, as WriterLoop waits for events before it takes the queue. The
        // time of its first event starts the new session, under which the whole batch is then
        // stored.
        Open(batch.front().utcTime);
        if (!m_Db) return true;  // nowhere to write: the events are dropped, as the log said
        WriteBatch(batch, code, error);
    }
    if (code != SQLITE_OK) {
        if (!m_Failing)
            Engine::Log::Error("analytics store: cannot write {} events to {}: {}; they stay queued", batch.size(),
                               m_Path.string(), error);
        m_Failing = true;
        return false;
    }
    m_Failing = false;
    return true;
}

// Stores the whole batch or none of it, which lets the caller queue the same batch again without
// creating duplicates.
bool AnalyticsStore::WriteBatch(const std::deque<Pending>& batch, int& code, std::string& error) {
    auto fail = [&](int rc) {
        code = rc;
        // Copied before the ROLLBACK, which would replace the connection's error message.
        error = sqlite3_errmsg(m_Db);
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock at once, so a locked file shows up here, before any row is
    // inserted and with nothing to roll back.
    code = sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(m_Db);
        return false;
    }
    Statement insert(m_Db, INSERT_EVENT);
    if (!insert.Ok()) return fail(sqlite3_extended_errcode(m_Db));
    // Read at write time and not when the event was recorded: after a damaged file is replaced,
    // the retried batch refers to the new file's session row.
    const int64_t session = m_SessionId;
    for (const Pending& e : batch) {
        insert.BindText(1, e.service);
        insert.BindText(2, e.name);
        insert.BindText(3, e.parameters);
        sqlite3_bind_double(insert.Get(), 4, e.gameTime);
        sqlite3_bind_double(insert.Get(), 5, e.utcTime);
        sqlite3_bind_int64(insert.Get(), 6, session);
        int rc = sqlite3_step(insert.Get());
        if (rc != SQLITE_DONE) return fail(rc);
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(insert.Get());
    }
    int rc = sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    code = SQLITE_OK;
    return true;
}

std::vector<AnalyticsEvent> AnalyticsStore::Query(std::string_view service, std::string_view name) {
    std::vector<AnalyticsEvent> events;
    Flush();
    std::lock_guard lock(m_DbMutex);
    if (!m_Db) return events;
    Statement select(m_Db, std::string(SELECT_EVENTS) + FILTER + " ORDER BY id");
    if (!select.Ok()) {
        Engine::Log::Error("analytics store: cannot read {}: {}", m_Path.string(), sqlite3_errmsg(m_Db));
        return events;
    }
    select.BindText(1, service);
    select.BindText(2, name);
    while (sqlite3_step(select.Get()) == SQLITE_ROW) events.push_back(ReadEvent(select));
    return events;
}

std::vector<AnalyticsEvent> AnalyticsStore::QueryNotUploaded(std::string_view service, size_t limit) {
    std::vector<AnalyticsEvent> events;
    Flush();
    std::lock_guard lock(m_DbMutex);
    if (!m_Db) return events;
    Statement select(m_Db, std::string(SELECT_EVENTS) +
                               " WHERE (?1 = '' OR service = ?1) AND id NOT IN (SELECT event_id FROM uploads)"
                               " ORDER BY id LIMIT ?2");
    if (!select.Ok()) {
        Engine::Log::Error("analytics store: cannot read {}: {}", m_Path.string(), sqlite3_errmsg(m_Db));
        return events;
    }
    select.BindText(1, service);
    // SQLite reads a negative LIMIT as no limit.
    sqlite3_bind_int64(select.Get(), 2, limit == 0 ? -1 : static_cast<sqlite3_int64>(limit));
    while (sqlite3_step(select.Get()) == SQLITE_ROW) events.push_back(ReadEvent(select));
    return events;
}

size_t AnalyticsStore::CountNotUploaded(std::string_view service) {
    Flush();
    std::lock_guard lock(m_DbMutex);
    if (!m_Db) return 0;
    Statement count(m_Db,
                    "SELECT count(*) FROM events WHERE (?1 = '' OR service = ?1) AND id NOT IN (SELECT event_id FROM uploads)");
    if (!count.Ok()) return 0;
    count.BindText(1, service);
    return sqlite3_step(count.Get()) == SQLITE_ROW ? static_cast<size_t>(sqlite3_column_int64(count.Get(), 0)) : 0;
}

bool AnalyticsStore::MarkUploaded(const std::vector<int64_t>& ids) {
    std::lock_guard lock(m_DbMutex);
    if (!m_Db) return false;
    if (sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Engine::Log::Error("analytics store: cannot mark uploads in {}: {}", m_Path.string(), sqlite3_errmsg(m_Db));
        return false;
    }
    // An id that is already marked, or listed twice, is skipped and does not fail the transaction.
    Statement insert(m_Db, "INSERT OR IGNORE INTO uploads (event_id) VALUES (?)");
    bool ok = insert.Ok();
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        sqlite3_bind_int64(insert.Get(), 1, ids[i]);
        ok = sqlite3_step(insert.Get()) == SQLITE_DONE;
        sqlite3_reset(insert.Get());
    }
    if (ok && sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Engine::Log::Error("analytics store: cannot mark uploads in {}: {}", m_Path.string(), sqlite3_errmsg(m_Db));
    // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
    // then fail.
    sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

size_t AnalyticsStore::Count(std::string_view service, std::string_view name) {
    Flush();
    std::lock_guard lock(m_DbMutex);
    if (!m_Db) return 0;
    Statement count(m_Db, std::string("SELECT count(*) FROM events") + FILTER);
    if (!count.Ok()) return 0;
    count.BindText(1, service);
    count.BindText(2, name);
    return sqlite3_step(count.Get()) == SQLITE_ROW ? static_cast<size_t>(sqlite3_column_int64(count.Get(), 0)) : 0;
}

// Makes at most two attempts. TryOpen can leave a half-open connection behind, so each failure is
// followed by Close, which also sets m_Db to null, the sign to other methods that there is no
// database. Once the writer thread runs, the caller must hold m_DbMutex.
void AnalyticsStore::Open(double startedUtc) {
    int code = SQLITE_OK;
    std::string error;
    m_Open = TryOpen(startedUtc, code, error);
    if (m_Open) return;
    Close();
    if (!IsUnopenable(code)) {
        Engine::Log::Error("analytics store: cannot open {}: {}; analytics events are dropped", m_Path.string(), error);
        return;
    }
    Engine::Log::Error("analytics store: cannot use {} ({}); moving it aside as {}.corrupt", m_Path.string(), error,
                       m_Path.filename().string());
    MoveAside();
    m_Open = TryOpen(startedUtc, code, error);
    if (m_Open) return;
    Close();
    Engine::Log::Error("analytics store: cannot create {}: {}; analytics events are dropped", m_Path.string(), error);
}

bool AnalyticsStore::TryOpen(double startedUtc, int& code, std::string& error) {
    code = sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        error = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(code);
        return false;
    }
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, 200);  // a reading tool may hold the file briefly
    auto exec = [&](const char* sql) {
        code = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) error = sqlite3_errmsg(m_Db);
        return code == SQLITE_OK;
    };
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(SCHEMA)) return false;
    // A file that holds tables of another shape is unusable here, as a damaged one is.
    Statement probe(m_Db, std::string(INSERT_EVENT));
    if (!probe.Ok()) {
        code = SQLITE_NOTADB;
        error = sqlite3_errmsg(m_Db);
        return false;
    }
    Statement session(m_Db, "INSERT INTO sessions (started_utc) VALUES (?)");
    if (!session.Ok()) {
        code = SQLITE_NOTADB;
        error = sqlite3_errmsg(m_Db);
        return false;
    }
    sqlite3_bind_double(session.Get(), 1, startedUtc);
    code = sqlite3_step(session.Get());
    if (code != SQLITE_DONE) {
        error = sqlite3_errmsg(m_Db);
        return false;
    }
    code = SQLITE_OK;
    // Must come before any other insert, as it returns the last row id inserted on this
    // connection.
    m_SessionId = sqlite3_last_insert_rowid(m_Db);
    return true;
}

// Statements on the connection must be finalised first, or sqlite3_close refuses to close it. This
// leaves m_Open alone; Open sets it.
void AnalyticsStore::Close() {
    if (m_Db) sqlite3_close(m_Db);
    m_Db = nullptr;
}

// Call it after Close, so that no connection still uses the files. An earlier .corrupt file is
// replaced by the new one.
void AnalyticsStore::MoveAside() {
    std::filesystem::path aside = m_Path;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(m_Path, aside, ec);
    if (ec) {
        Engine::Log::Error("analytics store: cannot move {} aside: {}; removing it", m_Path.string(), ec.message());
        std::filesystem::remove(m_Path, ec);
    }
    // The old log and index belong to the old file: a new database must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = m_Path;
        side += suffix;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        // The moved log keeps the name SQLite expects beside the moved database,
        // analytics.db.corrupt-wal. A side file that is absent makes the rename fail, and the
        // remove then does nothing.
        std::filesystem::rename(side, sideAside, ec);
        if (ec) std::filesystem::remove(side, ec);
    }
}

}  // namespace Platform
