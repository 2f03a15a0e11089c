/*
 * Gives each test a private directory that outlives the runtimes built in it, so that Stop and a
 * second Start behave like closing and reopening the game. Start has to come before the accessors,
 * and an accessor may be used only if its system was chosen in Systems. ReadRows goes around the
 * store and shows what is really in the file. LogCapture takes over the one global log sink, so
 * use one at a time.
 */
#pragma once
// A runtime on a fresh data directory with the storage, the analytics store and both analytics
// stand-ins, plus helpers to read the database file directly and to capture log lines.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "platform/AnalyticsStore.h"
#include "platform/FacebookSdk.h"
#include "platform/GameAnalytics.h"

class AnalyticsTestRuntime {
public:
    // A fixed start time lets tests compute the exact timestamps they expect.
    static constexpr double START_UTC = 1'700'000'000.0;

    AnalyticsTestRuntime() {
        // mkdtemp writes the generated name over the X characters, so it needs a mutable buffer
        // and not a literal.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "analytics-XXXXXX").string();
        m_Dir = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(m_Dir.empty());
    }
    ~AnalyticsTestRuntime() {
        // The runtime goes first, so that the store has closed its database before the directory
        // is deleted.
        m_Runtime.reset();
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    AnalyticsTestRuntime(const AnalyticsTestRuntime&) = delete;
    AnalyticsTestRuntime& operator=(const AnalyticsTestRuntime&) = delete;

    struct Systems {
        bool store = true;
        bool services = true;
        size_t batchSize = Platform::AnalyticsStore::DEFAULT_BATCH_SIZE;
    };
    // A new runtime on the same data directory (the previous one is destroyed first).
    Engine::Runtime& Start(Systems systems) {
        // Done explicitly before the new runtime is built. The assignment further down would
        // destroy the old one only after the new one existed, with both on the same directory.
        m_Runtime.reset();
        Engine::RuntimeConfig config;
        config.dataDirectory = m_Dir;
        // The constant is in seconds as a double and the clock counts in its own ticks, hence the
        // cast.
        config.startUtc = Engine::Clock::UtcTime(
            std::chrono::duration_cast<Engine::Clock::UtcTime::duration>(std::chrono::duration<double>(START_UTC)));
        m_Runtime = std::make_unique<Engine::Runtime>(config);
        m_Runtime->AddSystem<Engine::StorageService>(*m_Runtime);
        if (systems.store) m_Runtime->AddSystem<Platform::AnalyticsStore>(*m_Runtime, systems.batchSize);
        if (systems.services) {
            m_Runtime->AddSystem<Platform::GameAnalytics>(*m_Runtime);
            m_Runtime->AddSystem<Platform::FacebookSdk>(*m_Runtime);
        }
        return *m_Runtime;
    }
    // An overload and not a default argument: the member defaults of a nested struct cannot be
    // used in a default argument of the class around it, but they can inside a function body.
    Engine::Runtime& Start() { return Start(Systems{}); }
    // References obtained from the accessors end here, as they do on another Start.
    void Stop() { m_Runtime.reset(); }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Platform::AnalyticsStore& Store() { return *m_Runtime->GetSystem<Platform::AnalyticsStore>(); }
    Platform::GameAnalytics& Analytics() { return *m_Runtime->GetSystem<Platform::GameAnalytics>(); }
    Platform::FacebookSdk& Social() { return *m_Runtime->GetSystem<Platform::FacebookSdk>(); }
    Engine::Preferences& Preferences() { return m_Runtime->GetSystem<Engine::StorageService>()->GetPreferences(); }

    // The social SDK, initialised as it is one frame after Init.
    void InitSocial() {
        Social().Init();
        m_Runtime->Step();
    }

    const std::filesystem::path& Dir() const { return m_Dir; }
    std::filesystem::path DbPath() const { return m_Dir / Platform::AnalyticsStore::FILE_NAME; }

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<Engine::Runtime> m_Runtime;
};

// Rows of a query run on the database file through its own connection, as another tool reads it.
inline std::vector<std::vector<std::string>> ReadRows(const std::filesystem::path& db, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* conn = nullptr;
    // Read-only, so a missing file is reported as an error and not created empty.
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << db << ": " << sqlite3_errmsg(conn);
        // SQLite usually hands out a connection even when opening fails. It carries the error
        // message and still has to be closed.
        sqlite3_close(conn);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot run " << sql << ": " << sqlite3_errmsg(conn);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                // SQL NULL arrives as a null pointer and becomes the text "NULL". Numbers are
                // turned into text as well, so tests compare strings or convert them back.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(std::move(row));
        }
    }
    // Also reached when preparing failed. The statement is null then, and finalizing null does
    // nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(conn);
    return rows;
}

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view line) {
            // Lines can be logged from a thread other than the test's, so adding and searching
            // both take the lock.
            std::lock_guard lock(m_Mutex);
            m_Lines.push_back({level, std::string(line)});
        });
    }
    // The sink holds a pointer to this object and must be removed before the object goes. An
    // earlier sink is not put back.
    ~LogCapture() { Engine::Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The level must match exactly, while the text may stand anywhere in the line.
    bool Contains(Engine::LogLevel level, std::string_view text) const {
        std::lock_guard lock(m_Mutex);
        for (auto& [l, line] : m_Lines)
            if (l == level && line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::pair<Engine::LogLevel, std::string>> m_Lines;
};
