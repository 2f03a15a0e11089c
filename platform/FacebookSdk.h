#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// Desktop stand-in for the social SDK. Initialisation completes on the next frame. Every event
// goes to the local AnalyticsStore as service "facebook": app events under their own name with
// their parameters (plus "_valueToSum" when a value is given), app activations as "activate_app".
// Its audience network's settings class answers on the platform bridge:
//   com.facebook.ads.AdSettings.setDataProcessingOptions(JSON array of texts, country, state)
class FacebookSdk : public Engine::System {
public:
    using InitCompleteHandler = std::function<void()>;
    // Called with false when the SDK's own views cover the game and true when it is shown again.
    using HideHandler = std::function<void(bool isGameShown)>;

    static constexpr const char* SERVICE = "facebook";
    static constexpr const char* ACTIVATE_APP_EVENT = "activate_app";
    static constexpr size_t MAX_NAME_LENGTH = 40;
    static constexpr size_t MAX_VALUE_LENGTH = 100;
    static constexpr const char* AD_SETTINGS_CLASS = "com.facebook.ads.AdSettings";

    explicit FacebookSdk(Engine::Runtime& runtime);

    bool IsInitialized() const { return m_Initialized; }
    void Init(InitCompleteHandler onComplete = {}, HideHandler onHide = {});
    void Init(const std::string& appId, InitCompleteHandler onComplete, HideHandler onHide = {});
    const std::string& AppId() const { return m_AppId; }

    // Before initialisation both are dropped with a warning. LogAppEvent throws
    // std::invalid_argument for an empty or too long name, or a parameter value over 100 characters.
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const nlohmann::json& parameters = nlohmann::json::object());

    void SetAdvertiserTrackingEnabled(bool enabled) { m_AdvertiserTracking = enabled; }
    std::optional<bool> AdvertiserTrackingEnabled() const { return m_AdvertiserTracking; }
    void SetDataProcessingOptions(std::vector<std::string> options, int country = 0, int state = 0);
    const std::vector<std::string>& DataProcessingOptions() const { return m_DataProcessingOptions; }
    // Whether anything set the options yet, and the country and state it gave.
    bool DataProcessingOptionsSet() const { return m_DataProcessingOptionsSet; }
    int DataProcessingCountry() const { return m_DataProcessingCountry; }
    int DataProcessingState() const { return m_DataProcessingState; }

    // Desktop controls: initialisations that complete from now on leave the SDK uninitialised.
    void SetInitFails(bool fails) { m_InitFails = fails; }
    // The SDK's own views cover (false) or uncover (true) the game: every hide handler runs.
    void SetGameShown(bool isGameShown);

    void OnUpdate(Engine::Runtime&) override;

private:
    void Send(const std::string& name, const std::string& parametersJson);

    Engine::Runtime& m_Runtime;
    bool m_Initialized = false;
    bool m_InitFails = false;
    std::string m_AppId;
    std::vector<InitCompleteHandler> m_PendingCompletions;
    bool m_InitPending = false;
    std::vector<HideHandler> m_HideHandlers;
    std::optional<bool> m_AdvertiserTracking;
    std::vector<std::string> m_DataProcessingOptions;
    bool m_DataProcessingOptionsSet = false;
    int m_DataProcessingCountry = 0;
    int m_DataProcessingState = 0;
};

}  // namespace Platform
