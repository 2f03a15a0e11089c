/*
 * Provides loopback servers for the HTTP client tests: a real server with fixed routes, a raw
 * socket server that sends arbitrary bytes, and a port that refuses connections. Each binds a port
 * chosen by the system and builds its URLs from it, so test processes can run side by side. The
 * two that answer do so on a thread of their own, which their destructors stop and join before the
 * sockets and shared state go away.
 */
#pragma once
#include "fixtures/Httplib.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace HttpTest {

constexpr size_t kBlobSize = 256 * 1024;
constexpr size_t kStreamSize = 1024 * 1024;  // at 1 KiB per 20 ms it never finishes in a test

// The sequence starts 7, 138, 13. As 131 is odd, every run of 256 bytes holds each byte value
// once, including zero and line ends, so treating the body as text would show up.
inline std::string MakeBlob(size_t size) {
    std::string blob(size, '\0');
    for (size_t i = 0; i < size; ++i)
        blob[i] = char((i * 131 + 7) & 0xff);
    return blob;
}

// cpp-httplib on 127.0.0.1 with the routes the client tests use. Slow routes hold until
// Release() so that stopping never waits for them.
class TestHttpServer {
public:
    TestHttpServer() : m_Blob(MakeBlob(kBlobSize)) {
        using namespace httplib;
        m_Server.Get("/hello", [](const Request&, Response& res) {
            res.set_header("X-Custom", "yes");
            res.set_content("hello", "text/plain");
        });
        m_Server.Get("/empty",
                     [](const Request&, Response& res) { res.set_content("", "text/plain"); });
        m_Server.Get("/missing", [](const Request&, Response& res) {
            res.status = 404;
            res.set_content("missing", "text/plain");
        });
        m_Server.Get("/echo", [](const Request& req, Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Token"));
            res.set_content("echo", "text/plain");
        });
        m_Server.Get("/redirect",
                     [](const Request&, Response& res) { res.set_redirect("/hello"); });
        m_Server.Get("/loop", [](const Request&, Response& res) { res.set_redirect("/loop"); });
        // The predicate is checked before waiting, so a request that arrives after Release() is
        // answered at once; otherwise it is held for at most 5 s.
        m_Server.Get("/sleep", [this](const Request&, Response& res) {
            std::unique_lock lock(m_Mutex);
            m_ReleasedChanged.wait_for(lock, std::chrono::seconds(5),
                                       [this] { return m_Released.load(); });
            res.set_content("late", "text/plain");
        });
        m_Server.Get("/blob", [this](const Request&, Response& res) {
            // The library calls the provider again with a higher offset until the full size is
            // sent. At no more than 16 KiB a call, the 256 KiB blob takes at least 16 writes,
            // which gives the client several progress steps.
            res.set_content_provider(m_Blob.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, DataSink& sink) {
                                         return sink.write(m_Blob.data() + offset,
                                                           std::min<size_t>(length, 16 * 1024));
                                     });
        });
        m_Server.Get("/stream", [this](const Request&, Response& res) {
            // The full 1 MiB is announced up front, then sent as 1024 pieces 20 ms apart, about 20
            // s in all. Returning false breaks off the response, so a released server drops the
            // stream within one piece.
            res.set_content_provider(kStreamSize, "application/octet-stream",
                                     [this](size_t, size_t length, DataSink& sink) {
                                         if (m_Released) return false;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         std::string chunk(std::min<size_t>(length, 1024), 'x');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // Checked before the thread starts: a throwing constructor skips the destructor, and
        // destroying a thread that was not joined ends the program.
        if (m_Port <= 0) throw std::runtime_error("test HTTP server could not bind 127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so wait for it.
        while (!m_Server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The order matters. Release() lets the held handlers return, stop() ends the accept loop, and
    // join() waits for the thread before the mutex and condition variable it uses are destroyed.
    ~TestHttpServer() {
        Release();
        m_Server.stop();
        m_Thread.join();
    }

    void Release() {
        {
            // Setting the flag under the mutex keeps a handler from checking it, missing the
            // notification and then sleeping out its 5 s. Calling this twice does no harm.
            std::lock_guard lock(m_Mutex);
            m_Released = true;
        }
        m_ReleasedChanged.notify_all();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    const std::string& Blob() const { return m_Blob; }

private:
    httplib::Server m_Server;
    std::string m_Blob;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_ReleasedChanged;
    // Goes from false to true once and is never reset. Atomic because the /stream provider reads
    // it without the mutex.
    std::atomic<bool> m_Released{false};
};

// Binds the socket to port 0, which makes the system pick a free port, then reads that port back
// and returns it in host byte order. Throws if binding fails; the caller keeps the descriptor.
inline int BindLoopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind 127.0.0.1 failed");
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// Answers every connection with fixed bytes after the request head, then closes: lets a test
// send what a well-behaved server never would.
class RawHttpServer {
public:
    explicit RawHttpServer(std::string reply) : m_Reply(std::move(reply)) {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        m_Port = BindLoopback(m_Fd);
        // Listening starts before the thread does, so a client that connects right after
        // construction waits in the backlog instead of being refused.
        listen(m_Fd, 4);
        m_Thread = std::thread([this] { Serve(); });
    }
    // Serve() sees the flag after its current poll of at most 20 ms. The socket is closed only
    // after the join, so the thread never polls a closed descriptor.
    ~RawHttpServer() {
        m_Stop = true;
        m_Thread.join();
        close(m_Fd);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }

private:
    void Serve() {
        while (!m_Stop) {
            pollfd p{m_Fd, POLLIN, 0};
            // A timeout and an error both go back to the loop condition, which is how a stop
            // request is noticed without a connection.
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(m_Fd, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // The request may arrive in pieces, so the search covers everything received so far
            // and finds an end marker split across two reads.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // signal that would kill the test process.
            send(client, m_Reply.data(), m_Reply.size(), MSG_NOSIGNAL);
            close(client);  // the request was read in full, so this is a clean FIN, not a reset
        }
    }

    std::string m_Reply;
    int m_Fd = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

// A bound port nobody listens on: connecting is refused at once, and no one else can take it.
class RefusingPort {
public:
    RefusingPort() : m_Fd(socket(AF_INET, SOCK_STREAM, 0)), m_Port(BindLoopback(m_Fd)) {}
    ~RefusingPort() { close(m_Fd); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }

private:
    // Must stay declared before the port: members are initialized in declaration order, and the
    // port comes from binding this descriptor.
    int m_Fd;
    int m_Port;
};

}  // namespace HttpTest
