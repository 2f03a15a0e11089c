/*
 * Answers advertising identifier requests that arrive over the platform bridge. The bridge's
 * callbacks and this system work on one mutex-guarded Shared: determineAdvertisingInfo queues a
 * request with its due time, OnUpdate takes out those that are due, and Answer builds the JSON
 * reply and sends it to the listener, directly or from a thread. The callbacks hold only weak
 * pointers to Shared, so once it is gone they return an empty text.
 */
#include "platform/NativeAdvertisements.h"

#include <nlohmann/json.hpp>

#include <mutex>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "platform/InstallationId.h"

namespace Platform {

namespace {

// Only the last four characters: enough to tell identifiers apart in a log.
std::string Masked(const std::string& id) { return id.size() <= 4 ? "****" : "****" + id.substr(id.size() - 4); }

// 32 kept hexadecimal digits in the 8-4-4-4-12 groups of an advertising identifier.
std::string Grouped(const std::string& digits) {
    // The cuts fall after digits 8, 12, 16 and 20. A kept text of another length is returned
    // unchanged, since substr would throw on a very short one.
    if (digits.size() != 32) return digits;
    return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
           "-" + digits.substr(20);
}

}  // namespace

struct NativeAdvertisements::Shared {
    struct Pending {
        double due;
        // The listener at the time of the request; naming a new one later does not redirect it.
        std::string listener;
    };

    mutable std::mutex mutex;
    AdvertisingIdSettings settings;
    std::string listener;
    // 0 until getInstance has created the instance.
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
            // Counted before the never test, so RequestCount includes requests that get no answer.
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
        // Created with the mutex released, so the bridge is not entered under it. If another call
        // stored a handle meanwhile, that one is kept and returned, so both callers get the same
        // handle.
        const int handle = bridge->CreateInstance(CLASS_NAME);
        std::lock_guard lock(shared->mutex);
        if (!shared->handle) shared->handle = handle;
        return std::to_string(shared->handle);
    });
}

NativeAdvertisements::~NativeAdvertisements() {
    // Destroying a std::thread that is still joinable ends the program, and the senders use the
    // runtime, so this waits for them.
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
    return Grouped(InstallationId::ReadOrCreate(m_Runtime, ID_FILE, 32));
}

void NativeAdvertisements::OnUpdate(Engine::Runtime& runtime) {
    // Answer locks the same non-recursive mutex, so due requests are first moved out and then
    // answered after the lock is released.
    std::vector<std::string> due;
    {
        std::lock_guard lock(m_Shared->mutex);
        if (m_Shared->pending.empty()) return;
        const double now = runtime.GetClock().RealtimeSinceStartup();
        for (auto it = m_Shared->pending.begin(); it != m_Shared->pending.end();) {
            // With a delay of 2, a request made at 10.0 stays until now reaches 12.0. Those behind
            // it are still examined, as their delays can differ.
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
        // Read now rather than at the request: a SetSettings in between changes the answer but not
        // the time it is due.
        s = m_Shared->settings;
    }
    // An error wins over limited tracking and leaves the identifier empty. AdvertisingId, which
    // may write the file, runs only when neither applies.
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
    // The listener is copied because the caller's string dies with OnUpdate's list, and mutable
    // lets the argument be moved out of the closure.
    m_Senders.emplace_back([rt, listener, argument = std::move(argument)]() mutable {
        rt->SendMessageToObject(listener, ANSWER_METHOD, std::move(argument));
    });
}

}  // namespace Platform
