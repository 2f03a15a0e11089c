/*
 * Passes write jobs from callers to one worker thread through a queue guarded by m_Mutex. Write
 * adds a job and wakes Run, which takes jobs from the front. The destructor sets m_Stop, and Run
 * returns once the queue is drained.
 */
#include "core/DataContainerWriter.h"

#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace Vestra::Data {

DataContainerWriter::~DataContainerWriter() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_WorkReady.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

void DataContainerWriter::Write(std::filesystem::path file, std::string bytes, Completion done) {
    {
        std::lock_guard lock(m_Mutex);
        m_Jobs.push_back({std::move(file), std::move(bytes), std::move(done)});
        // Checked under the lock, so two simultaneous first writes start a single thread.
        if (!m_Thread.joinable()) m_Thread = std::thread([this] { Run(); });
    }
    m_WorkReady.notify_one();
}

void DataContainerWriter::Flush() {
    std::unique_lock lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Busy; });
}

void DataContainerWriter::Run() {
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_WorkReady.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
        if (m_Jobs.empty()) return;  // stopping, and everything is written
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // Set before unlocking; otherwise Flush would take the emptied queue for finished work.
        m_Busy = true;
        lock.unlock();
        std::error_code ec;
        std::filesystem::create_directories(job.file.parent_path(), ec);
        std::string error;
        const bool ok = ::Engine::AtomicFile(job.file).Write(job.bytes, true, error);
        // m_Busy is still set, so a callback calling Flush would wait for itself.
        if (job.done) job.done(ok, error);
        lock.lock();
        m_Busy = false;
        if (m_Jobs.empty()) m_Idle.notify_all();
    }
}

}  // namespace Vestra::Data
