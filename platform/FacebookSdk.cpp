/*
 * Queues initialisation requests, settles them on the next update, and passes checked events to
 * the analytics store as JSON text. Both Init overloads only record what they are given; OnUpdate
 * then sets the initialised flag and runs the waiting completions. Events sent before that flag is
 * set are dropped, so callers check IsInitialized or wait for a completion. Hide handlers are
 * separate: they stay registered and run on each SetGameShown.
 */
#include "platform/FacebookSdk.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "platform/AnalyticsStore.h"

namespace Platform {

void FacebookSdk::Init(InitCompleteHandler onComplete, HideHandler onHide) {
    // The stored id goes in by reference, so the other overload sees itself assigned to itself and
    // the id stays as it was.
    Init(m_AppId, std::move(onComplete), std::move(onHide));
}

void FacebookSdk::Init(const std::string& appId, InitCompleteHandler onComplete, HideHandler onHide) {
    if (m_Initialized) Engine::Log::Debug("FacebookSdk: Init called again after initialisation");
    // An empty id keeps the one from an earlier call.
    if (!appId.empty()) m_AppId = appId;
    if (onHide) m_HideHandlers.push_back(std::move(onHide));
    if (onComplete) m_PendingCompletions.push_back(std::move(onComplete));
    m_InitPending = true;
}

void FacebookSdk::OnUpdate(Engine::Runtime&) {
    if (!m_InitPending) return;
    // Cleared before the callbacks run, so an Init made inside one sets it again; clearing it
    // afterwards would lose that request.
    m_InitPending = false;
    // Completions still run after a failure and carry no result, so they must ask IsInitialized. A
    // failure does not undo an earlier success.
    if (m_InitFails) {
        Engine::Log::Warning("FacebookSdk: initialisation failed");
    } else if (!m_Initialized) {
        m_Initialized = true;
        Engine::Log::Info("FacebookSdk: initialized (app id '{}')", m_AppId);
    }
    // A handler may call Init again: those completions wait for the next frame.
    std::vector<InitCompleteHandler> completions;
    completions.swap(m_PendingCompletions);
    for (auto& complete : completions) complete();
}

void FacebookSdk::SetGameShown(bool isGameShown) {
    std::vector<HideHandler> handlers = m_HideHandlers;  // a handler may register another
    for (auto& handler : handlers) handler(isGameShown);
}

void FacebookSdk::ActivateApp() {
    if (!m_Initialized) {
        Engine::Log::Warning("FacebookSdk: ActivateApp before initialisation; dropped");
        return;
    }
    Send(ACTIVATE_APP_EVENT, "{}");
}

void FacebookSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                              const nlohmann::json& parameters) {
    // Arguments are checked before the initialised state, so a bad call throws even when the event
    // would be dropped. Lengths are in bytes: 21 two-byte UTF-8 letters make 42 and are refused.
    if (name.empty() || name.size() > MAX_NAME_LENGTH)
        throw std::invalid_argument("FacebookSdk: app event name '" + name + "' must have 1 to 40 characters");
    if (!parameters.is_object() && !parameters.is_null())
        throw std::invalid_argument("FacebookSdk: parameters of app event '" + name + "' must be an object");
    nlohmann::json stored = parameters.is_null() ? nlohmann::json::object() : parameters;
    for (auto& [key, value] : stored.items()) {
        if (key.empty() || key.size() > MAX_NAME_LENGTH)
            throw std::invalid_argument("FacebookSdk: parameter '" + key + "' of app event '" + name +
                                        "' must have 1 to 40 characters");
        if (value.is_string() && value.get_ref<const std::string&>().size() > MAX_VALUE_LENGTH)
            throw std::invalid_argument("FacebookSdk: value of parameter '" + key + "' of app event '" + name +
                                        "' is over 100 characters");
    }
    if (!m_Initialized) {
        Engine::Log::Warning("FacebookSdk: app event '{}' before initialisation; dropped", name);
        return;
    }
    // Added after the checks, replacing a caller's parameter of the same name.
    if (valueToSum) stored["_valueToSum"] = *valueToSum;
    Send(name, stored.dump());
}

void FacebookSdk::SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
    m_DataProcessingOptions = std::move(options);
    Engine::Log::Debug("FacebookSdk: data processing options set ({} entries, country {}, state {})",
                       m_DataProcessingOptions.size(), country, state);
}

void FacebookSdk::Send(const std::string& name, const std::string& parametersJson) {
    AnalyticsStore* store = m_Runtime.GetSystem<AnalyticsStore>();
    if (!store) {
        Engine::Log::Debug("FacebookSdk: no analytics store; event {} dropped", name);
        return;
    }
    store->Record(SERVICE, name, parametersJson);
}

}  // namespace Platform
