/*
 * Stands in for the disk behind a StorageWriter, so tests can hold writes back, make them fail and
 * see what arrived. The functions from Make send writes and removals to Perform, which counts the
 * start, waits while stalled, then fails or records the operation. One mutex guards the shared
 * state, and one condition variable serves both the stalled operations and a test waiting for them
 * to start.
 */
#pragma once
#include "engine/storage/StorageWriter.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace StorageTest {

// A disk for the writer that records what reaches it and can be stalled or made to fail.
// It must outlive the writer that uses it. With writeThrough the real disk is written as well.
class FakeDisk {
public:
    explicit FakeDisk(bool writeThrough = false) : m_WriteThrough(writeThrough) {}

    struct Operation {
        std::filesystem::path path;
        bool remove = false;
        std::string bytes;
    };

    // The returned functions capture this object by pointer, so it must not be moved or destroyed
    // while they are in use.
    Engine::StorageWriter::Disk Make() {
        Engine::StorageWriter::Disk disk;
        disk.write = [this](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
            return Perform({path, false, std::string(bytes)}, error);
        };
        disk.remove = [this](const std::filesystem::path& path, std::string& error) {
            return Perform({path, true, {}}, error);
        };
        return disk;
    }

    void SetStalled(bool stalled) {
        {
            std::lock_guard lock(m_Mutex);
            m_Stalled = stalled;
        }
        // Waiters with different conditions share m_Changed, so all are woken and each rechecks
        // its own.
        m_Changed.notify_all();
    }
    // No wake-up is needed because nothing waits for this flag. An operation reads it after its
    // stall ends, so a change made during the stall still applies to it.
    void SetFailing(bool failing) {
        std::lock_guard lock(m_Mutex);
        m_Failing = failing;
    }
    // Blocks until this many operations have started (stalled ones included).
    void WaitForStarted(int count) {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Started >= count; });
    }
    // Returns a copy, which stays valid while further operations finish.
    std::vector<Operation> Done() const {
        std::lock_guard lock(m_Mutex);
        return m_Done;
    }
    std::vector<std::string> WrittenBytes(const std::filesystem::path& path) const {
        std::vector<std::string> out;
        for (const auto& op : Done())
            if (op.path == path && !op.remove) out.push_back(op.bytes);
        return out;
    }

private:
    bool Perform(Operation op, std::string& error) {
        std::unique_lock lock(m_Mutex);
        // Counted before the stall, so a test can wait until a write is in progress and held
        // there.
        ++m_Started;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return !m_Stalled; });
        if (m_Failing) {
            error = "disk full";
            return false;
        }
        if (m_WriteThrough) {
            auto real = Engine::StorageWriter::RealDisk();
            if (!(op.remove ? real.remove(op.path, error) : real.write(op.path, op.bytes, error))) return false;
        }
        // Reached only on success; failed operations count as started but do not appear in Done.
        m_Done.push_back(std::move(op));
        return true;
    }

    const bool m_WriteThrough;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Stalled = false;
    bool m_Failing = false;
    int m_Started = 0;
    std::vector<Operation> m_Done;
};

}  // namespace StorageTest
