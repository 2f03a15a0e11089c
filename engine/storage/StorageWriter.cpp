/*
 * Saves and removes files on one background thread so that callers need not wait for the disk.
 * Submissions wait in m_Jobs with at most one job per path, a newer one replacing the older; the
 * thread takes out the job that has waited longest, works on it without the lock, and puts it back
 * with a delay if the disk fails. Sequence numbers order submissions and attempt numbers order
 * tries, and Flush() uses both to know when it may return. m_Mutex guards this shared state.
 */
#include "engine/storage/StorageWriter.h"

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Engine {

namespace fs = std::filesystem;

namespace {
constexpr std::chrono::milliseconds kFirstRetry{100};
constexpr std::chrono::milliseconds kLongestRetry{5000};

std::chrono::milliseconds RetryDelay(int failures) {
    // Doubles per failure: 100 ms after the first, 200, 400, up to 3200, then 5000 from the
    // seventh on. Capping the exponent at 10 keeps the shift within int however often a save
    // fails.
    auto delay = kFirstRetry * (1 << std::min(failures, 10));
    return std::min<std::chrono::milliseconds>(delay, kLongestRetry);
}
}  // namespace

StorageWriter::Disk StorageWriter::RealDisk() {
    Disk disk;
    disk.write = [](const fs::path& path, std::string_view bytes, std::string& error) {
        // The true keeps the replaced contents as the .bak that StorageDocument::Load() falls back
        // on.
        return AtomicFile(path).Write(bytes, true, error);
    };
    disk.remove = [](const fs::path& path, std::string& error) { return AtomicFile(path).Remove(error); };
    return disk;
}

StorageWriter::StorageWriter() : StorageWriter(RealDisk()) {}

// The thread enters Run() at once and uses the other members, so m_Thread must be declared after
// them in the class.
StorageWriter::StorageWriter(Disk disk) : m_Disk(std::move(disk)), m_Thread([this] { Run(); }) {}

StorageWriter::~StorageWriter() {
    // Gives each waiting job one more try before the stop, ignoring its retry delay.
    Flush();
    {
        std::lock_guard lock(m_Mutex);
        // Set under the lock so that the thread cannot check the flag, miss the notification and
        // then sleep for good.
        m_Stop = true;
    }
    m_WorkReady.notify_all();
    m_Thread.join();
    // The thread has ended, so the map needs no lock here. What is left are jobs whose last try
    // failed.
    for (const auto& [path, job] : m_Jobs)
        Log::Error("storage: {} could not be saved before shutdown; its newest changes are lost", path.string());
}

void StorageWriter::Submit(const fs::path& path, std::string bytes) { Enqueue(path, false, std::move(bytes), {}); }

void StorageWriter::SubmitDeferred(const fs::path& path, Encoder encode) {
    Enqueue(path, false, {}, std::move(encode));
}

void StorageWriter::Remove(const fs::path& path) { Enqueue(path, true, {}, {}); }

// Adds a job or overwrites the one waiting for the same path, so the latest request wins, be it a
// write or a removal. A job already being processed is out of the map, so a submission during that
// time starts a new entry.
void StorageWriter::Enqueue(const fs::path& path, bool remove, std::string bytes, Encoder encode) {
    std::string replaced;  // the older snapshot is freed after the lock is released
    Encoder replacedEncoder;
    {
        std::lock_guard lock(m_Mutex);
        uint64_t seq = ++m_LastSeq;
        ++m_Stats.submitted;
        auto [it, inserted] = m_Jobs.try_emplace(path);
        Job& job = it->second;
        // A replaced job keeps its oldest number. If submissions 3 and 5 share a path, the job
        // stays at 3, and one write of the newer bytes satisfies a Flush() waiting for either.
        if (inserted)
            job.oldestSeq = seq;
        else
            ++m_Stats.coalesced;
        job.remove = remove;
        replaced = std::exchange(job.bytes, std::move(bytes));
        replacedEncoder = std::exchange(job.encode, std::move(encode));
    }
    m_WorkReady.notify_one();
}

// Waits until everything submitted so far has been written, rejected, or tried and failed since
// the call began. With 7 attempts made so far, a job that failed on attempt 6 is retried at once;
// if it fails again as attempt 8, the wait ends and the result is false. A rejected path also
// gives false until a later job for it succeeds.
bool StorageWriter::Flush() {
    std::unique_lock lock(m_Mutex);
    uint64_t target = m_LastSeq;
    uint64_t startAttempt = m_Attempts;
    // Makes jobs that failed up to this attempt due now, so Flush() does not sit through their
    // retry delays.
    m_RetryThrough = std::max(m_RetryThrough, startAttempt);
    m_WorkReady.notify_one();
    m_JobDone.wait(lock, [&] { return FlushDone(target, startAttempt); });
    return m_Rejected.empty() && std::none_of(m_Jobs.begin(), m_Jobs.end(), [&](const auto& entry) { return entry.second.oldestSeq <= target; });
}

StorageWriter::Stats StorageWriter::GetStats() const {
    std::lock_guard lock(m_Mutex);
    return m_Stats;
}

bool StorageWriter::FlushDone(uint64_t target, uint64_t startAttempt) const {
    // The job in progress is not in m_Jobs, so it has to be checked separately; 0 means that none
    // is in progress.
    if (m_InFlightSeq != 0 && m_InFlightSeq <= target) return false;
    for (const auto& [path, job] : m_Jobs)
        if (job.oldestSeq <= target && job.failedAttempt <= startAttempt) return false;
    return true;
}

// Picks the due job with the lowest sequence number, so a path saved often cannot starve the
// others. When nothing is due, `wake` holds the earliest retry time, or max() if no job is
// waiting.
std::map<fs::path, StorageWriter::Job>::iterator StorageWriter::NextDue(SteadyTime now, SteadyTime& wake) {
    auto best = m_Jobs.end();
    wake = SteadyTime::max();
    for (auto it = m_Jobs.begin(); it != m_Jobs.end(); ++it) {
        const Job& job = it->second;
        if (job.notBefore <= now || job.failedAttempt <= m_RetryThrough) {
            if (best == m_Jobs.end() || job.oldestSeq < best->second.oldestSeq) best = it;
        } else {
            wake = std::min(wake, job.notBefore);
        }
    }
    return best;
}

void StorageWriter::Run() {
    std::unique_lock lock(m_Mutex);
    while (!m_Stop) {
        SteadyTime wake;
        auto due = NextDue(std::chrono::steady_clock::now(), wake);
        if (due == m_Jobs.end()) {
            if (wake == SteadyTime::max())
                m_WorkReady.wait(lock);
            else
                m_WorkReady.wait_until(lock, wake);
            // Waking may be spurious or come from a new job or a stop, so everything is evaluated
            // again.
            continue;
        }
        // Taking the node out gives this thread sole ownership of the job, so the slow encoding
        // and disk work can run unlocked while callers keep submitting.
        auto node = m_Jobs.extract(due);
        Job& job = node.mapped();
        uint64_t attempt = ++m_Attempts;
        m_InFlightSeq = job.oldestSeq;
        lock.unlock();

        std::string error;
        bool ok = false;
        bool rejected = false;  // the snapshot cannot be encoded, so a retry cannot help
        if (job.encode) {
            try {
                job.bytes = job.encode();
                job.encode = nullptr;  // a retry writes these bytes without encoding again
            } catch (const std::exception& e) {
                error = e.what();
                rejected = true;
            }
        }
        if (!rejected) {
            try {
                ok = job.remove ? m_Disk.remove(node.key(), error) : m_Disk.write(node.key(), job.bytes, error);
            } catch (const std::exception& e) {
                // An exception from the disk counts as an ordinary failure and is retried, unlike
                // one from the encoder.
                error = e.what();
            }
        }
        // Copied because clearing the node below destroys its key, which m_Rejected still needs.
        const fs::path path = node.key();
        if (ok) {
            // Frees the bytes before the lock is taken again, so callers do not wait for it.
            node = {};
        } else if (rejected) {
            Log::Error("storage: could not save {}: {}; the file keeps its previous contents", node.key().string(),
                       error);
            node = {};
        } else {
            Log::Error("storage: could not save {} (failure {}): {}; will retry", node.key().string(), job.failures + 1,
                       error);
        }

        lock.lock();
        m_InFlightSeq = 0;
        if (ok) {
            ++m_Stats.written;
            m_Rejected.erase(path);
        } else if (rejected) {
            ++m_Stats.failed;
            ++m_Stats.rejected;
            m_Rejected.insert(path);
        } else {
            ++m_Stats.failed;
            auto retryAt = std::chrono::steady_clock::now() + RetryDelay(job.failures);
            auto newer = m_Jobs.find(node.key());
            // No newer submission came in meanwhile, so the same job goes back with its bytes and
            // waits for its retry time.
            if (newer == m_Jobs.end()) {
                job.failures += 1;
                job.failedAttempt = attempt;
                job.notBefore = retryAt;
                m_Jobs.insert(std::move(node));
            } else {
                // The newer snapshot stands in for the one that failed, so it inherits its debt.
                newer->second.oldestSeq = std::min(newer->second.oldestSeq, job.oldestSeq);
                // The failed bytes are dropped here, while the count carries on, so frequent saves
                // to a failing path do not reset the growing delay.
                newer->second.failures = job.failures + 1;
                newer->second.failedAttempt = attempt;
                newer->second.notBefore = retryAt;
            }
        }
        // Sent after failures too, since a failed try can also complete a waiting Flush().
        m_JobDone.notify_all();
    }
}

}  // namespace Engine
