/*
 * Gives tests real HTTP endpoints inside the test process: a server whose routes answer with a
 * success, a chunked body, an error status or a delayed reply, and a port that refuses
 * connections. The server's constructor registers the routes, binds a free port, and returns only
 * once its own thread reports the server running. Handlers run on the HTTP library's threads while
 * the test reads the hit count and releases held requests, so that state is atomic or guarded by
 * the mutex.
 */
#pragma once
#include "fixtures/Httplib.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace CoreTest {

// cpp-httplib on 127.0.0.1 with the answers the downloader must tell apart. "/hold" answers only
// once released (or after 5 s), so time-outs and cancels never wait for it.
class DownloadTestServer {
public:
    static constexpr size_t kLargeSize = 64 * 1024;

    DownloadTestServer() : m_Large(kLargeSize, 'L') {
        using namespace httplib;
        m_Server.Get("/picture.png", [this](const Request&, Response& res) {
            ++m_Hits;
            res.set_content("PNGDATA", "image/png");
        });
        m_Server.Get("/large", [this](const Request&, Response& res) {
            ++m_Hits;
            // The library calls this provider again with the next offset until all bytes are out.
            // Each call writes at most 4096 bytes, so the 65536-byte body takes 16 writes.
            res.set_content_provider(m_Large.size(), "video/mp4", [this](size_t offset, size_t length, DataSink& sink) {
                return sink.write(m_Large.data() + offset, std::min<size_t>(length, 4 * 1024));
            });
        });
        m_Server.Get("/missing", [this](const Request&, Response& res) {
            ++m_Hits;
            res.status = 404;
            res.set_content("missing", "text/plain");
        });
        m_Server.Get("/broken", [this](const Request&, Response& res) {
            ++m_Hits;
            res.status = 503;
            res.set_content("down", "text/plain");
        });
        m_Server.Get("/hold", [this](const Request&, Response& res) {
            ++m_Hits;
            std::unique_lock lock(m_Mutex);
            // The predicate is checked before waiting and m_Released is never reset, so a request
            // that arrives after Release() is answered at once.
            m_ReleasedChanged.wait_for(lock, std::chrono::seconds(5), [this] { return m_Released; });
            res.set_content("late", "text/plain");
        });
        // Binding on the constructing thread makes the port known, and a bind failure throwable,
        // before the listening thread exists.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        if (m_Port <= 0) throw std::runtime_error("test HTTP server could not bind 127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DownloadTestServer() {
        // Releasing first lets a handler still waiting in "/hold" return; without it the join
        // below could last up to the 5 s limit.
        Release();
        m_Server.stop();
        m_Thread.join();
    }
    DownloadTestServer(const DownloadTestServer&) = delete;
    DownloadTestServer& operator=(const DownloadTestServer&) = delete;

    void Release() {
        {
            std::lock_guard lock(m_Mutex);
            m_Released = true;
        }
        m_ReleasedChanged.notify_all();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    int Hits() const { return m_Hits; }
    const std::string& Large() const { return m_Large; }

private:
    httplib::Server m_Server;
    std::string m_Large;
    int m_Port = 0;
    std::atomic<int> m_Hits{0};
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_ReleasedChanged;
    bool m_Released = false;
};

// A bound loopback port nobody listens on: connecting is refused at once.
class RefusingPort {
public:
    RefusingPort() : m_Fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("bind 127.0.0.1 failed");
        // The bind asked for port 0, which lets the system choose a free one, so the real number
        // has to be read back from the socket.
        socklen_t len = sizeof addr;
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
    }
    ~RefusingPort() { close(m_Fd); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

private:
    int m_Fd;
    int m_Port = 0;
};

}  // namespace CoreTest
