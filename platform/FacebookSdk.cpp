/*
 * Records app events and activations in the AnalyticsStore and plays through an initialisation
 * that finishes at a later update. Init only queues its callbacks and raises m_InitPending;
 * OnUpdate settles the outcome and runs them. Until one has succeeded, LogAppEvent and ActivateApp
 * drop what they are given; afterwards both reach the store through Send. Data processing options
 * come in directly or over the platform bridge and end in the same setter.
 */
#include "platform/FacebookSdk.h"

#include <charconv>
#include <stdexcept>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "platform/AnalyticsStore.h"

namespace Platform {

namespace {
// A missing argument gives 0 without a warning. Text with no leading number, or a number too large
// for int such as 99999999999, makes from_chars report an error, so 0 is returned after the
// warning.
int IntArgument(const Engine::PlatformArgs& args, size_t index) {
    if (index >= args.size()) return 0;
    int value = 0;
    const std::string& text = args[index];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        Engine::Log::Warning("FacebookSdk: {}.setDataProcessingOptions: '{}' is not a whole number; 0 is used",
                             FacebookSdk::AD_SETTINGS_CLASS, text);
    return ec == std::errc() ? value : 0;
}
}  // namespace

FacebookSdk::FacebookSdk(Engine::Runtime& runtime) : m_Runtime(runtime) {
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) return;
    bridge->RegisterStatic(AD_SETTINGS_CLASS, "setDataProcessingOptions", [this](const Engine::PlatformArgs& args) {
        std::vector<std::string> options;
        std::string error;
        const auto list = Engine::JsonText::Parse(args.empty() ? "[]" : args[0], error);
        if (!list || !list->is_array()) {
            Engine::Log::Warning("FacebookSdk: {}.setDataProcessingOptions needs a JSON array of texts; none set",
                                 AD_SETTINGS_CLASS);
        } else {
            for (const auto& option : *list)
                if (option.is_string()) options.push_back(option.get<std::string>());
        }
        // Reached after a failed parse too: the options are then an empty list, which replaces
        // earlier ones and still counts as set.
        SetDataProcessingOptions(std::move(options), IntArgument(args, 1), IntArgument(args, 2));
        return std::string();
    });
}

void FacebookSdk::Init(InitCompleteHandler onComplete, HideHandler onHide) {
    Init(m_AppId, std::move(onComplete), std::move(onHide));
}

void FacebookSdk::Init(const std::string& appId, InitCompleteHandler onComplete, HideHandler onHide) {
    if (m_Initialized) Engine::Log::Debug("FacebookSdk: Init called again after initialisation");
    if (!appId.empty()) m_AppId = appId;
    // Hide handlers add up over repeated calls and stay registered, while a completion is run once
    // and discarded.
    if (onHide) m_HideHandlers.push_back(std::move(onHide));
    if (onComplete) m_PendingCompletions.push_back(std::move(onComplete));
    m_InitPending = true;
}

void FacebookSdk::OnUpdate(Engine::Runtime&) {
    if (!m_InitPending) return;
    // Cleared before the completions run, so that an Init made inside one raises it again for the
    // next update.
    m_InitPending = false;
    // A failure still runs the completions below, so a handler must ask IsInitialized to learn the
    // outcome.
    if (m_InitFails) {
        Engine::Log::Warning("FacebookSdk: initialisation failed");
    } else if (!m_Initialized) {
        m_Initialized = true;
        Engine::Log::Info("FacebookSdk: initialized (app id '{}')", m_AppId);
    }
    // A handler may call Init again: those completions wait for the next frame.
    std::vector<InitCompleteHandler> completions;
    // Swapping also keeps the loop valid: a push_back to the vector being walked could reallocate
    // it.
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
    // The checks come before the initialisation test, so a malformed event throws even when it
    // would have been dropped.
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
    // Added after the loop, so this key is not checked against the limits, and it replaces a
    // caller's parameter of the same name.
    if (valueToSum) stored["_valueToSum"] = *valueToSum;
    Send(name, stored.dump());
}

void FacebookSdk::SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
    m_DataProcessingOptions = std::move(options);
    // Tells options set to an empty list apart from options never set.
    m_DataProcessingOptionsSet = true;
    m_DataProcessingCountry = country;
    m_DataProcessingState = state;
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
