#include "platform/NativeFirebaseAnalytics.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "platform/AnalyticsStore.h"

namespace Platform {

namespace {

struct PostResult {
    long status = 0;
    std::string error;
};

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

PostResult PostJson(const std::string& url, const std::string& body, double timeoutSeconds) {
    PostResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    const long timeoutMs = static_cast<long>(timeoutSeconds * 1000);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for time-outs
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    else
        result.error = curl_easy_strerror(code);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

std::string RandomHex(Engine::Random& random, int bytes) {
    std::string text;
    char part[3];
    for (int i = 0; i < bytes; ++i) {
        std::snprintf(part, sizeof part, "%02x", static_cast<unsigned>(random.NextU64() & 0xff));
        text += part;
    }
    return text;
}

}  // namespace

struct NativeFirebaseAnalytics::Core {
    Engine::Runtime& runtime;
    std::atomic<bool> alive{true};
    std::atomic<bool> consent{true};

    explicit Core(Engine::Runtime& rt) : runtime(rt) {}

    void Record(const std::string& name, const std::string& parametersJson) {
        if (!alive) return;
        if (!consent) {
            Engine::Log::Debug("{}: no analytics consent; '{}' dropped", CLASS_NAME, name);
            return;
        }
        auto* store = runtime.GetSystem<AnalyticsStore>();
        if (!store) {
            Engine::Log::Debug("{}: no analytics store; '{}' dropped", CLASS_NAME, name);
            return;
        }
        store->Record(SERVICE, name, parametersJson);
    }

    std::string LogEvent(const Engine::PlatformArgs& args) {
        if (args.empty() || args[0].empty()) {
            Engine::Log::Warning("{}.logEvent: an event needs a name; dropped", CLASS_NAME);
            return {};
        }
        Record(args[0], args.size() > 1 ? args[1] : "{}");
        return {};
    }

    std::string SetUserProperty(const Engine::PlatformArgs& args) {
        if (args.empty() || args[0].empty()) {
            Engine::Log::Warning("{}.setUserProperty: a property needs a name; dropped", CLASS_NAME);
            return {};
        }
        Record("user_property", nlohmann::json{{"name", args[0]}, {"value", args.size() > 1 ? args[1] : ""}}.dump());
        return {};
    }

    std::string SetConsent(const Engine::PlatformArgs& args) {
        consent = !args.empty() && args[0] == "true";
        return {};
    }

    // One id per installation, kept in the data directory.
    std::string AppInstanceId() {
        const auto& dir = runtime.Config().dataDirectory;
        std::filesystem::path path = (dir.empty() ? std::filesystem::current_path() : dir) / INSTANCE_ID_FILE;
        std::string id;
        if (std::ifstream in(path); in) std::getline(in, id);
        if (id.empty()) {
            id = RandomHex(runtime.GetRandom(), 16);
            std::ofstream(path, std::ios::trunc) << id << '\n';
        }
        return id;
    }

    std::string GetAppInstanceId() {
        if (alive) runtime.SendMessageToObject(RECEIVER, "AppInstanceIdReceived", AppInstanceId());
        return {};
    }

    std::string GetInstallationToken() {
        if (alive)
            runtime.SendMessageToObject(RECEIVER, "FirebaseInstallationAuthTokenReceived",
                                        RandomHex(runtime.GetRandom(), 32));
        return {};
    }
};

NativeFirebaseAnalytics::NativeFirebaseAnalytics(Engine::Runtime& runtime, AnalyticsUploadSettings settings)
    : m_Core(std::make_shared<Core>(runtime)), m_Settings(std::move(settings)) {
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    auto core = m_Core;
    bridge->RegisterStatic(CLASS_NAME, "logEvent", [core](const Engine::PlatformArgs& a) { return core->LogEvent(a); });
    bridge->RegisterStatic(CLASS_NAME, "setUserProperty",
                           [core](const Engine::PlatformArgs& a) { return core->SetUserProperty(a); });
    bridge->RegisterStatic(CLASS_NAME, "setConsent", [core](const Engine::PlatformArgs& a) { return core->SetConsent(a); });
    bridge->RegisterStatic(CLASS_NAME, "getAppInstanceId",
                           [core](const Engine::PlatformArgs&) { return core->GetAppInstanceId(); });
    bridge->RegisterStatic(CLASS_NAME, "getFirebaseInstallationAuthToken",
                           [core](const Engine::PlatformArgs&) { return core->GetInstallationToken(); });
}

NativeFirebaseAnalytics::~NativeFirebaseAnalytics() {
    m_Core->alive = false;
    if (m_Upload.joinable()) m_Upload.join();
}

bool NativeFirebaseAnalytics::HasConsent() const { return m_Core->consent; }

void NativeFirebaseAnalytics::OnUpdate(Engine::Runtime& runtime) {
    if (m_Upload.joinable()) {
        if (m_UploadDone) FinishUpload();
        return;
    }
    if (m_Settings.collectorAddress.empty()) return;
    const double now = runtime.GetClock().RealtimeSinceStartup();
    if (m_LastAttempt && now - *m_LastAttempt < m_Settings.intervalSeconds) return;
    m_LastAttempt = now;
    StartUpload();
}

void NativeFirebaseAnalytics::StartUpload() {
    auto* store = m_Core->runtime.GetSystem<AnalyticsStore>();
    if (!store) return;
    std::vector<AnalyticsEvent> events = store->QueryNotUploaded(SERVICE, m_Settings.batchSize);
    if (events.empty()) return;
    nlohmann::json batch = nlohmann::json::array();
    m_Sending.clear();
    for (const AnalyticsEvent& e : events) {
        batch.push_back({{"id", e.id},
                         {"name", e.name},
                         {"parameters", e.parameters},
                         {"utc_time", e.utcTime},
                         {"session_id", e.sessionId}});
        m_Sending.push_back(e.id);
    }
    std::string body = nlohmann::json{{"events", std::move(batch)}}.dump();
    m_UploadDone = false;
    m_Upload = std::thread([this, url = m_Settings.collectorAddress, body = std::move(body),
                            timeout = m_Settings.timeoutSeconds] {
        PostResult result = PostJson(url, body, timeout);
        m_UploadError = std::move(result.error);
        m_UploadStatus = result.status;
        m_UploadDone = true;
    });
}

void NativeFirebaseAnalytics::FinishUpload() {
    m_Upload.join();
    const long status = m_UploadStatus;
    if (status >= 200 && status < 300) {
        auto* store = m_Core->runtime.GetSystem<AnalyticsStore>();
        if (store && store->MarkUploaded(m_Sending))
            Engine::Log::Debug("{}: uploaded {} events to {}", CLASS_NAME, m_Sending.size(), m_Settings.collectorAddress);
        // A full batch suggests more are waiting: go on at the next frame.
        if (m_Sending.size() >= m_Settings.batchSize) m_LastAttempt.reset();
    } else {
        Engine::Log::Warning("{}: upload of {} events to {} failed ({}); kept for later", CLASS_NAME, m_Sending.size(),
                             m_Settings.collectorAddress,
                             status ? "HTTP status " + std::to_string(status) : m_UploadError);
    }
    m_Sending.clear();
}

}  // namespace Platform
