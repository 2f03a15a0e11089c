#pragma once
#include "fixtures/TestEngine.h"
// A runtime with a started AdsManager and stand-in advert mechanisms on the publisher SDK.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "monetisation/AdsManager.h"
#include "publisher_sdk/OrvexSDK.h"

// Stands in for the interstitial, rewarded and banner mechanisms: answers readiness as told,
// counts shows, and when told to fail raises the SDK's failure event one frame later as the
// real mechanisms do.
class FakeAdMechanisms : public Engine::Component,
                         public Quillon::HyperCasual::IInterstitialMechanism,
                         public Quillon::HyperCasual::IRewardedMechanism,
                         public Quillon::HyperCasual::IBannerMechanism {
public:
    bool m_InterstitialReady = true;
    bool m_RewardedReady = true;
    bool m_FailShows = false;
    int m_InterstitialShows = 0;
    int m_RewardedShows = 0;
    int m_BannerShows = 0;
    int m_BannerHides = 0;
    std::string m_LastPlacement;

    bool IsInterstitialReady(const std::string&) override { return m_InterstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        ++m_InterstitialShows;
        m_LastPlacement = placement;
        if (m_FailShows) StartRoutine(RaiseNextFrame(Quillon::HyperCasual::OrvexSDK::InterstitialFailEvent));
    }
    bool IsRewardedReady(const std::string&) override { return m_RewardedReady; }
    bool IsRewardedShowed() override { return false; }
    void ShowRewarded(const std::string& placement) override {
        ++m_RewardedShows;
        m_LastPlacement = placement;
        if (m_FailShows) StartRoutine(RaiseNextFrame(Quillon::HyperCasual::OrvexSDK::VideoFailEvent));
    }
    void ShowBanner() override { ++m_BannerShows; }
    void HideBanner(bool) override { ++m_BannerHides; }
    void FullscreenAdShowed() override {}

private:
    static Engine::Routine RaiseNextFrame(Quillon::HyperCasual::OrvexSDK::Event event) {
        co_await Engine::NextFrame{};
        event.Invoke();
    }
};

struct AdsClockSpeed {
    float frameDeltaTime;
    float timeScale;
};

class AdsManagerFixture {
public:
    // A whole second, so elapsed seconds and whole UTC seconds agree.
    static constexpr int64_t kStartSeconds = 1'750'000'000;

    explicit AdsManagerFixture(AdsClockSpeed speed = {1.f / 60.f, 1.f})
        : m_Owned(Fixtures::BuildRuntime(Config(speed), Settings())), m_Runtime(*m_Owned) {
        m_Runtime.GetClock().SetTimeScale(speed.timeScale);
        ads = &m_Runtime.CreateGameObject("AdsManager").AddComponent<Tarvo::Tech::AdsManager>();
    }

    // Starts the manager (which starts the SDK) and gives the SDK the stand-in mechanisms.
    void Init() {
        ads->Init();
        InstallMechanisms();
    }
    void InstallMechanisms() {
        auto* sdk = Quillon::HyperCasual::OrvexSDK::Instance();
        ASSERT_NE(sdk, nullptr);
        if (!mechanisms) {
            mechanisms = &m_Runtime.CreateGameObject("FakeAdMechanisms", &sdk->GetGameObject())
                              .AddComponent<FakeAdMechanisms>();
        }
        sdk->SetInterstitialMechanism(*mechanisms);
        sdk->SetRewardedMechanism(*mechanisms);
        sdk->SetBannerMechanism(*mechanisms);
    }

    // Runs frames until the virtual UTC clock is `seconds` past the start.
    void AdvanceTo(double seconds) {
        while (ElapsedUtc() < seconds - 1e-6) m_Runtime.Step();
    }
    double ElapsedUtc() const { return m_Runtime.GetClock().UtcNowSeconds() - static_cast<double>(kStartSeconds); }

    Tarvo::Tech::AdsManager::Callback Count(int& counter) {
        return [&counter] { ++counter; };
    }

    Engine::Runtime& Runtime() { return m_Runtime; }

    Tarvo::Tech::AdsManager* ads = nullptr;
    FakeAdMechanisms* mechanisms = nullptr;

private:
    // The ads facade and the SDK alone: no system of the game is in the way.
    static Engine::RuntimeSettings Settings() {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.storage = settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        return settings;
    }
    static Engine::RuntimeConfig Config(AdsClockSpeed speed) {
        Engine::RuntimeConfig config;
        config.frameDeltaTime = speed.frameDeltaTime;
        config.startUtc = Engine::Clock::UtcTime(std::chrono::seconds(kStartSeconds));
        return config;
    }

    std::unique_ptr<Engine::Runtime> m_Owned;
    Engine::Runtime& m_Runtime;
};
