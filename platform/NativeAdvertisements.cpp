#include "platform/NativeAdvertisements.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "engine/storage/AtomicFile.h"

namespace Platform {

namespace {

// Only the last four characters: enough to tell identifiers apart in a log.
std::string Masked(const std::string& id) { return id.size() <= 4 ? "****" : "****" + id.substr(id.size() - 4); }

bool LooksLikeId(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewId(Engine::Random& random) {
    std::string id;
    char part[3];
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        unsigned byte = static_cast<unsigned>(random.NextU64() & 0xff);
        if (i == 6) byte = (byte & 0x0f) | 0x40;  // version 4
        if (i == 8) byte = (byte & 0x3f) | 0x80;  // variant 1
        std::snprintf(part, sizeof part, "%02x", byte);
        id += part;
    }
    return id;
}

}  // namespace

struct NativeAdvertisements::Shared {
    struct Pending {
        double due;
        std::string listener;
    };

    mutable std::mutex mutex;
    AdvertisingIdSettings settings;
    std::string listener;
    int handle = 0;
    size_t requests = 0;
    std::vector<Pending> pending;
};

NativeAdvertisements::NativeAdvertisements(Engine::Runtime& runtime, AdvertisingIdSettings settings)
    : m_Runtime(runtime), m_Shared(std::make_shared<Shared>()) {
    m_Shared->settings = std::move(settings);
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    std::weak_ptr<Shared> weak = m_Shared;
    Engine::Runtime* rt = &runtime;
    bridge->RegisterInstanceClass(CLASS_NAME, [weak, rt](const Engine::PlatformArgs&) {
        Engine::PlatformInstance instance;
        instance.Method("setEngineProxyListener", [weak](const Engine::PlatformArgs& args) -> std::string {
            auto shared = weak.lock();
            if (!shared) return {};
            const std::string name = args.empty() ? std::string() : args[0];
            Engine::EventJournal::Note("advertising_id_listener", [&] { return nlohmann::json{{"listener", name}}; });
            std::lock_guard lock(shared->mutex);
            shared->listener = name;
            return {};
        });
        instance.Method("determineAdvertisingInfo", [weak, rt](const Engine::PlatformArgs&) -> std::string {
            auto shared = weak.lock();
            if (!shared) return {};
            std::lock_guard lock(shared->mutex);
            ++shared->requests;
            const AdvertisingIdSettings& s = shared->settings;
            Engine::EventJournal::Note("advertising_id_request", [&] {
                return nlohmann::json{{"listener", shared->listener}, {"never", s.never}};
            });
            if (s.never) return {};
            if (s.delaySeconds > 0)
                Engine::EventJournal::Note("advertising_id_delay", [&] { return nlohmann::json{{"seconds", s.delaySeconds}}; });
            shared->pending.push_back({rt->GetClock().RealtimeSinceStartup() + s.delaySeconds, shared->listener});
            return {};
        });
        return instance;
    });
    bridge->RegisterStatic(CLASS_NAME, "getInstance", [weak, bridge](const Engine::PlatformArgs&) -> std::string {
        auto shared = weak.lock();
        if (!shared) return {};
        {
            std::lock_guard lock(shared->mutex);
            if (shared->handle) return std::to_string(shared->handle);
        }
        const int handle = bridge->CreateInstance(CLASS_NAME);
        std::lock_guard lock(shared->mutex);
        if (!shared->handle) shared->handle = handle;
        return std::to_string(shared->handle);
    });
}

NativeAdvertisements::~NativeAdvertisements() {
    for (auto& sender : m_Senders) sender.join();
}

void NativeAdvertisements::SetSettings(AdvertisingIdSettings settings) {
    std::lock_guard lock(m_Shared->mutex);
    m_Shared->settings = std::move(settings);
}

size_t NativeAdvertisements::RequestCount() const {
    std::lock_guard lock(m_Shared->mutex);
    return m_Shared->requests;
}

std::string NativeAdvertisements::AdvertisingId() {
    const auto& dir = m_Runtime.Config().dataDirectory;
    Engine::AtomicFile file((dir.empty() ? std::filesystem::current_path() : dir) / ID_FILE);
    Engine::ReadResult read = file.Read();
    std::string kept = read.bytes.substr(0, read.bytes.find('\n'));
    if (read.status == Engine::ReadStatus::Ok && LooksLikeId(kept)) return kept;
    if (read.status != Engine::ReadStatus::Missing)
        Engine::Log::Warning("{}: {} is unreadable or damaged; a new identifier is made", CLASS_NAME, file.Path().string());
    // Its own generator, seeded from the run's seed, so that making the identifier leaves the
    // game's random sequence as it was.
    Engine::Random random(m_Runtime.Config().seed ^ 0x61647665727469ULL);
    std::string id = NewId(random);
    std::string error;
    if (!file.Write(id + "\n", false, error))
        Engine::Log::Warning("{}: cannot keep the identifier ({}); it lasts this run only", CLASS_NAME, error);
    return id;
}

void NativeAdvertisements::OnUpdate(Engine::Runtime& runtime) {
    std::vector<std::string> due;
    {
        std::lock_guard lock(m_Shared->mutex);
        if (m_Shared->pending.empty()) return;
        const double now = runtime.GetClock().RealtimeSinceStartup();
        for (auto it = m_Shared->pending.begin(); it != m_Shared->pending.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            due.push_back(std::move(it->listener));
            it = m_Shared->pending.erase(it);
        }
    }
    for (const std::string& listener : due) Answer(listener);
}

void NativeAdvertisements::Answer(const std::string& listener) {
    AdvertisingIdSettings s;
    {
        std::lock_guard lock(m_Shared->mutex);
        s = m_Shared->settings;
    }
    const std::string id = !s.error.empty() ? std::string() : s.limitAdTracking ? LIMITED_ID : AdvertisingId();
    Engine::EventJournal::Note("advertising_id_answer", [&] {
        return nlohmann::json{{"listener", listener},
                              {"adId", Masked(id)},
                              {"error", s.error},
                              {"isLimitTrackingEnabled", s.limitAdTracking},
                              {"thread", s.workerThread ? "worker" : "main"}};
    });
    if (listener.empty()) {
        Engine::Log::Warning("{}: no listener was set; the answer is dropped", CLASS_NAME);
        return;
    }
    Engine::Log::Debug("{}: answering {} with identifier {}", CLASS_NAME, listener, Masked(id));
    std::string argument =
        nlohmann::json{{"adId", id}, {"errorMessage", s.error}, {"isLimitTrackingEnabled", s.limitAdTracking}}.dump();
    if (!s.workerThread) {
        m_Runtime.SendMessageToObject(listener, ANSWER_METHOD, std::move(argument));
        return;
    }
    Engine::Runtime* rt = &m_Runtime;
    m_Senders.emplace_back([rt, listener, argument = std::move(argument)]() mutable {
        rt->SendMessageToObject(listener, ANSWER_METHOD, std::move(argument));
    });
}

}  // namespace Platform
