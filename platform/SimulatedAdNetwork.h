#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/System.h"
#include "platform/AdvertDisplay.h"
#include "platform/MediationSdk.h"

namespace Platform {

// What one advert unit overrides of the network's defaults ("adNetwork.units.<unit id>").
struct AdUnitSettings {
    std::optional<double> fillRate{};
    std::optional<double> loadSecondsMin{};
    std::optional<double> loadSecondsMax{};
    std::optional<double> displayFailureRate{};
    std::optional<double> revenueMin{};  // USD per impression
    std::optional<double> revenueMax{};
    std::optional<double> closableAfterSeconds{};
};

// The simulated network's behaviour, the "adNetwork" section of the platform settings.
struct AdNetworkSettings {
    double initSeconds = 1;
    double fillRate = 0.9;
    double loadSecondsMin = 1;
    double loadSecondsMax = 3;
    double displayFailureRate = 0;
    double interstitialClosableAfterSeconds = 5;
    double rewardedClosableAfterSeconds = 15;
    // USD per thousand impressions; an impression pays eCPM / 1000 within +-ecpmSpread of it.
    double interstitialEcpm = 10;
    double rewardedEcpm = 20;
    double bannerEcpm = 0.5;
    double ecpmSpread = 0.5;
    // Without the user's consent (or with do-not-sell) adverts are not personalised and pay less.
    double noConsentRevenueFactor = 0.5;
    double bannerRefreshSeconds = 30;
    std::map<std::string, AdUnitSettings> units{};
};

// The desktop's advert mediation SDK: a network that fills loads at a set rate after a random
// latency, shows adverts on the platform's AdvertDisplay and pays a random revenue for each
// impression. Everything runs on the engine clock's unscaled time, so adverts go on while the
// game is paused, and on a generator seeded from the run's seed, so the same seed and the same
// presses give the same adverts. Callbacks come from the frame's update, never from inside a
// call. A full-screen advert ends when the viewer closes it; a rewarded video earns its reward
// once it has played to its closable time (the frame its close control shows, or the close if
// that comes first), so a video closed early earns none. Every call, delay and callback is a
// journal line ("ad_network_request", "ad_network_delay", "ad_network_callback"), with the real time.
class SimulatedAdNetwork : public Engine::System, public MediationSdk {
public:
    using Kind = AdvertDisplay::Kind;

    // One unit's terms, its overrides over the network's defaults.
    struct UnitTerms {
        double fillRate = 0;
        double loadSecondsMin = 0;
        double loadSecondsMax = 0;
        double displayFailureRate = 0;
        double revenueMin = 0;
        double revenueMax = 0;
        double closableAfterSeconds = 0;
    };

    SimulatedAdNetwork(Engine::Runtime& runtime, AdNetworkSettings settings = {});
    ~SimulatedAdNetwork() override;

    void SetUserId(const std::string& userId) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return m_Initialized; }
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetDoNotSell(bool doNotSell) override;

    void LoadRewardedAd(const std::string& unit) override { Load(Kind::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(Kind::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        Show(Kind::Rewarded, unit, placement);
    }
    void LoadInterstitial(const std::string& unit) override { Load(Kind::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return IsReady(Kind::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        Show(Kind::Interstitial, unit, placement);
    }
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    bool HasUserConsent() const { return m_HasUserConsent; }
    bool DoNotSell() const { return m_DoNotSell; }
    const std::string& UserId() const { return m_UserId; }
    const std::string& SdkKey() const { return m_SdkKey; }
    const AdNetworkSettings& Settings() const { return m_Settings; }
    UnitTerms Terms(Kind kind, const std::string& unit) const;
    // Callbacks and delays not yet due.
    size_t PendingCount() const { return m_Pending.size(); }

    void OnUpdate(Engine::Runtime& runtime) override;

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        Kind kind = Kind::Interstitial;
        UnitState state = UnitState::Idle;
        AdInfo ad{};
        bool rewardSent = false;
        double closableAt = 0;  // unscaled time the close control of the advert on screen shows
        bool bannerCreated = false;
        bool bannerWanted = false;
        uint64_t showCount = 0;  // a banner's refresh belongs to the show that planned it
    };
    struct Pending {
        double due = 0;
        uint64_t order = 0;
        std::function<void()> action;
    };

    double Now() const;
    double RealForTrace() const;
    void Request(const char* call, const std::string& unit, nlohmann::json extra = nlohmann::json::object()) const;
    double Uniform(double low, double high);
    void After(double seconds, const char* what, const std::string& unit, std::function<void()> action);
    // Delivers a callback at the next update, with its journal line.
    void Callback(std::string name, const std::string& unit, const AdInfo& info, std::function<void()> invoke);

    void Load(Kind kind, const std::string& unit);
    void FinishLoad(const std::string& unit, bool filled);
    bool IsReady(Kind kind, const std::string& unit) const;
    void Show(Kind kind, const std::string& unit, const std::string& placement);
    void DisplayFailed(Kind kind, const std::string& unit, int code, const std::string& message);
    void Impression(Unit& unit);
    void GrantReward(const std::string& unit);
    void OnDisplayHidden(Kind kind);
    void OnDisplayClicked(Kind kind);
    void ShowBannerNow(const std::string& unit);
    void RefreshBanner(const std::string& unit, uint64_t show);
    FullScreenCallbacks& CallbacksOf(Kind kind) { return kind == Kind::Rewarded ? Rewarded : Interstitial; }
    AdvertDisplay* Display() const;

    Engine::Runtime& m_Runtime;
    AdNetworkSettings m_Settings;
    Engine::Random m_Random;
    std::map<std::string, Unit> m_Units;
    std::vector<Pending> m_Pending;  // by due time, then by order of planning
    uint64_t m_NextOrder = 0;
    std::string m_UserId;
    std::string m_SdkKey;
    bool m_HasUserConsent = false;
    bool m_DoNotSell = false;
    bool m_Initialized = false;
    bool m_Initializing = false;
    std::string m_FullScreenUnit;  // the unit on screen, "" for none
    std::vector<Engine::Subscription> m_DisplayLinks;
};

}  // namespace Platform
