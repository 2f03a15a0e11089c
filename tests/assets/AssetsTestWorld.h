/*
 * Gives asset tests a local HTTP server with well-behaved and awkward answers, and a throwaway
 * engine world for the assets service to run in. Url() builds addresses that can go into the JSON
 * node text handed to AssetsWorld, which can then be stepped until a condition holds. The world
 * keeps its folders and its start time across Restart(), while the runtime and the core are
 * rebuilt, so whatever survives a restart came from disk. The server's handlers run on its own
 * threads, which is why the release flag is guarded by a mutex and the hit counter is atomic.
 */
#pragma once
#include "fixtures/Httplib.h"
#include "fixtures/LogCapture.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TestEngine.h"

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "assets/AssetsService.h"
#include "core/Config.h"
#include "core/Core.h"
#include "engine/core/Runtime.h"

namespace AssetsTest {

// A 1x1 PNG.
inline const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8\xcf\x50\x0f\x00\x03\x86\x01\x80\x5a\x34"
    "\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    67);

// cpp-httplib on 127.0.0.1: "/typed/<name>?type=<Content-Type>" answers the picture with that
// type, "/status/<code>" that status, "/truncated" half its announced length, "/hold" only once
// released (or after 5 s).
class AssetServer {
public:
    // The port is bound before the thread starts, so m_Port is settled by the time another thread
    // runs, and a failed bind throws while there is no thread to join.
    AssetServer() {
        using namespace httplib;
        m_Server.Get(R"(/typed/.*)", [this](const Request& req, Response& res) {
            // Hits() counts requests to "/typed" alone; the other routes leave it unchanged.
            ++m_Hits;
            res.set_content(kPicture, req.has_param("type") ? req.get_param_value("type").c_str() : "image/png");
        });
        m_Server.Get(R"(/status/(\d+))", [](const Request& req, Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status", "text/plain");
        });
        m_Server.Get("/truncated", [](const Request&, Response& res) {
            // Announces 1000 bytes. The call at offset 0 writes the 67 bytes of the picture; the
            // next call comes with offset 67 and returns false, which breaks off the response, so
            // the client receives 67 of 1000 bytes.
            res.set_content_provider(1000, "image/png", [](size_t offset, size_t, DataSink& sink) {
                if (offset > 0) return false;
                return sink.write(kPicture.data(), kPicture.size());
            });
        });
        m_Server.Get("/hold", [this](const Request&, Response& res) {
            // Waiting gives up the mutex, so Release() can take it. After 5 seconds the wait ends
            // anyway and the picture is sent, so a test that never releases is slow rather than
            // stuck.
            std::unique_lock lock(m_Mutex);
            m_Changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_Released; });
            res.set_content(kPicture, "image/png");
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        if (m_Port <= 0) throw std::runtime_error("test HTTP server could not bind 127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~AssetServer() {
        // Frees a handler still waiting in "/hold"; otherwise the join below could take up to 5
        // seconds.
        Release();
        m_Server.stop();
        m_Thread.join();
    }
    // The handlers capture this, so a copy would answer with the state of the original.
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;

    void Release() {
        {
            std::lock_guard lock(m_Mutex);
            // The flag stays set, so later "/hold" requests are answered at once.
            m_Released = true;
        }
        m_Changed.notify_all();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    std::string Url(const std::string& path) const { return Base() + path; }
    int Hits() const { return m_Hits; }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Released = false;
    std::atomic<int> m_Hits{0};
};

// A runtime on temporary folders whose framework runs only the assets service, configured by
// the given "CoreAssets" node; Restart() starts again on the same folders, optionally later.
class AssetsWorld {
public:
    explicit AssetsWorld(const std::string& node) {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vestra-assets-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, hence the mutable buffer,
        // which then holds the real path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        m_Root = pattern;
        SetNode(node);
        Start();
    }
    ~AssetsWorld() {
        // The runtime goes before its folders do, and the error code keeps a failed removal from
        // throwing out of a destructor.
        m_Runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // The node is pasted in as raw JSON, so {"timeout": 5} becomes {"CoreAssets": {"timeout": 5}}.
    void SetNode(const std::string& node) {
        std::filesystem::create_directories((m_Root / "content" / Vestra::Config::FILE_NAME).parent_path());
        std::ofstream(m_Root / "content" / Vestra::Config::FILE_NAME) << R"({"CoreAssets": )" << node << "}";
        std::error_code ec;
        // The stored copy takes precedence over the seed, so it must go for the next start to pick
        // up the new node.
        std::filesystem::remove(Data() / Vestra::Config::FILE_NAME, ec);
    }
    void Restart(std::chrono::hours later = std::chrono::hours(0)) {
        // The old runtime is destroyed first, so two never share the folders. Delays add up: two
        // restarts of 24 hours start the clock 48 hours after the first start.
        m_Runtime.reset();
        m_Start += later;
        Start();
    }

    std::filesystem::path Data() const { return m_Root / "data"; }
    std::filesystem::path Streaming() const { return m_Root / "content" / "StreamingAssets"; }
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::create_directories((Data() / relative).parent_path());
        std::ofstream(Data() / relative, std::ios::binary) << text;
    }
    bool Exists(const std::filesystem::path& relative) const { return std::filesystem::exists(Data() / relative); }
    // The reference belongs to the current core; fetch it again after Restart().
    Vestra::Assets::AssetsService& Assets() { return *m_Core->FindService<Vestra::Assets::AssetsService>(); }
    bool StepUntil(const std::function<bool()>& done) { return Fixtures::StepUntil(*m_Runtime, done, 10); }

private:
    void Start() {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.storage = settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        m_Runtime = Fixtures::BuildRuntime(Engine::RuntimeConfig{.dataDirectory = Data(),
                                                                 .contentDirectory = m_Root / "content",
                                                                 .startUtc = m_Start},
                                           settings);
        m_Core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
        m_Core->Install<Vestra::Assets::AssetsService>();
        m_Core->Initialize();
    }

    std::filesystem::path m_Root;
    // 24 * 365 * 50 is 438000 hours, or 18250 days after the clock's epoch. A fixed start keeps
    // age calculations independent of the day the test runs.
    std::chrono::system_clock::time_point m_Start{std::chrono::hours(24 * 365 * 50)};
    std::unique_ptr<Engine::Runtime> m_Runtime;
    // Not owned: it points into m_Runtime and is set again by Start().
    Vestra::Core* m_Core = nullptr;
};

}  // namespace AssetsTest
