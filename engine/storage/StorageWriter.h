#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace Engine {

// The one background thread that puts every store's file on disk. Submit keeps only the newest
// snapshot per file and returns at once; the thread writes the newest one durably. A failed write
// is logged naming the file and retried with back-off, never dropped. A snapshot whose encoder
// throws (a body nested too deep) is logged as an error and dropped: the file keeps its previous
// contents. Thread-safe.
class StorageWriter {
public:
    // The disk operations; tests swap them to stall or fail the disk.
    struct Disk {
        std::function<bool(const std::filesystem::path&, std::string_view bytes, std::string& error)> write;
        std::function<bool(const std::filesystem::path&, std::string& error)> remove;
    };
    struct Stats {
        uint64_t submitted = 0;
        uint64_t written = 0;    // successful disk operations
        uint64_t coalesced = 0;  // snapshots replaced by a newer one before reaching the disk
        uint64_t failed = 0;     // failed disk operations (each retried) and rejected snapshots
        uint64_t rejected = 0;   // snapshots whose encoder threw, dropped
    };

    // AtomicFile replace keeping a .bak copy, and removal of the file with its copy.
    static Disk RealDisk();
    // Produces a file's bytes from a snapshot the caller captured; it runs on the writer thread.
    using Encoder = std::function<std::string()>;

    StorageWriter();
    explicit StorageWriter(Disk disk);
    // Flushes, then stops the thread; files that still could not be written are logged as lost.
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    void Submit(const std::filesystem::path& path, std::string bytes);
    // Like Submit, but the bytes are made on the writer thread and only for the newest snapshot,
    // so the caller pays for capturing the snapshot and not for encoding it.
    void SubmitDeferred(const std::filesystem::path& path, Encoder encode);
    // Queues removal of the file; it replaces any snapshot of that file not yet written.
    void Remove(const std::filesystem::path& path);
    // Blocks until everything submitted so far is on disk. False when a write failed during the
    // wait (it was retried once for this call and stays queued), or while a file's newest snapshot
    // was rejected and nothing newer has been written since.
    bool Flush();
    Stats GetStats() const;

private:
    using SteadyTime = std::chrono::steady_clock::time_point;
    struct Job {
        bool remove = false;
        std::string bytes;
        Encoder encode;  // when set, it makes the bytes
        uint64_t oldestSeq = 0;      // oldest submission this job still has to make durable
        uint64_t failedAttempt = 0;  // attempt number of its last failure, 0 when none
        int failures = 0;
        SteadyTime notBefore{};
    };

    void Enqueue(const std::filesystem::path& path, bool remove, std::string bytes, Encoder encode);
    void Run();
    // The next job due, or end() and the time to wake up.
    std::map<std::filesystem::path, Job>::iterator NextDue(SteadyTime now, SteadyTime& wake);
    bool FlushDone(uint64_t target, uint64_t startAttempt) const;

    Disk m_Disk;
    mutable std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_JobDone;
    std::map<std::filesystem::path, Job> m_Jobs;
    uint64_t m_LastSeq = 0;
    uint64_t m_Attempts = 0;
    uint64_t m_InFlightSeq = 0;     // oldestSeq of the job being written, 0 when idle
    uint64_t m_RetryThrough = 0;    // jobs that failed in attempts up to this one skip their back-off
    bool m_Stop = false;
    std::set<std::filesystem::path> m_Rejected;  // files whose last snapshot was rejected
    Stats m_Stats;
    std::thread m_Thread;  // last: starts after every field above exists
};

}  // namespace Engine
