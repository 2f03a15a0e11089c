/*
 * Gives tests a local HTTP endpoint whose answers they can change while the code under test is
 * running. cpp-httplib runs the handlers away from the test thread, so the scripted answers, the
 * request count and the kept bodies share one mutex. The destructor releases held requests before
 * it stops the server and joins its thread. StepUntil is the matching wait: it drives a runtime
 * forward while answers arrive in real time.
 */
#pragma once
// A scriptable cpp-httplib server on 127.0.0.1 for the native stand-ins' tests:
// GET /config answers with the set status and body (or holds until released, for time-outs);
// POST /collect answers with the set status and keeps the bodies it accepted.
#include "fixtures/Httplib.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class NativeTestServer {
public:
    NativeTestServer() {
        m_Server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_Mutex);
            ++m_ConfigRequests;
            // The wait gives up the mutex, so SetConfig and SetHold can run meanwhile. Status and
            // body are read afterwards, so a held request gets the values in force at its release.
            if (m_Hold) m_Released.wait_for(lock, std::chrono::seconds(5), [this] { return !m_Hold; });
            res.status = m_ConfigStatus;
            res.set_content(m_ConfigBody, "application/json");
        });
        m_Server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            res.status = m_CollectStatus;
            if (m_CollectStatus >= 200 && m_CollectStatus < 300) m_Collected.push_back(req.body);
        });
        // The system picks a free port, so parallel test runs do not collide. The port is known
        // before the thread starts.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, hence the thread. The loop below waits for the server to run,
        // so that neither a request nor the destructor's stop can come too early.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~NativeTestServer() {
        // A handler still on hold would otherwise delay the shutdown by up to five seconds.
        SetHold(false);
        m_Server.stop();
        m_Thread.join();
    }
    NativeTestServer(const NativeTestServer&) = delete;
    NativeTestServer& operator=(const NativeTestServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

    void SetConfig(int status, std::string body) {
        std::lock_guard lock(m_Mutex);
        m_ConfigStatus = status;
        m_ConfigBody = std::move(body);
    }
    void SetHold(bool hold) {
        {
            std::lock_guard lock(m_Mutex);
            m_Hold = hold;
        }
        // Notifying after the lock is released lets the woken handler take the mutex at once.
        m_Released.notify_all();
    }
    void SetCollectStatus(int status) {
        std::lock_guard lock(m_Mutex);
        m_CollectStatus = status;
    }
    int ConfigRequests() const {
        std::lock_guard lock(m_Mutex);
        return m_ConfigRequests;
    }
    std::vector<std::string> Collected() const {
        std::lock_guard lock(m_Mutex);
        return m_Collected;
    }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    // Mutable because the const getters lock it as well.
    mutable std::mutex m_Mutex;
    std::condition_variable m_Released;
    int m_ConfigStatus = 200;
    std::string m_ConfigBody = "{}";
    bool m_Hold = false;
    int m_ConfigRequests = 0;
    int m_CollectStatus = 200;
    std::vector<std::string> m_Collected;
};

// Steps the runtime until `done` holds, for at most five seconds of real time.
template <typename Runtime, typename Done>
bool StepUntil(Runtime& runtime, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
