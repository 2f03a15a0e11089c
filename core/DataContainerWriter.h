#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Vestra::Data {

// Writes container files atomically on one background thread, in the order asked, so that saving
// never stalls a frame. The thread starts with the first write; destroying the writer finishes
// every write already asked for.
class DataContainerWriter {
public:
    // Runs on the writer thread.
    using Completion = std::function<void(bool success, const std::string& error)>;

    DataContainerWriter() = default;
    ~DataContainerWriter();
    DataContainerWriter(const DataContainerWriter&) = delete;
    DataContainerWriter& operator=(const DataContainerWriter&) = delete;

    void Write(std::filesystem::path file, std::string bytes, Completion done);
    // Waits until every write asked for so far is done.
    void Flush();

private:
    struct Job {
        std::filesystem::path file;
        std::string bytes;
        Completion done;
    };
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_Idle;
    std::deque<Job> m_Jobs;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
};

}  // namespace Vestra::Data
