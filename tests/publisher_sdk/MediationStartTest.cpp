/*
 * Checks when the SDK starts its advert provider, with which consent, and what happens to an
 * advert from the show call until the viewer closes it. AdvertWorld adds an advert display and a
 * simulated network to the SDK's test world and writes down the SDK's static events in the order
 * they are heard. It has to exist before StartOrvexSDK is called, so that the network can be found
 * and the first event is not missed. Show calls travel from the SDK through the provider and the
 * network to the display; closing the advert there sends the outcome back as events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrvexSDKTestWorld.h"
#include "core/CoreService.h"
#include "core/IConsentService.h"
#include "platform/AdvertDisplay.h"
#include "platform/SimulatedAdNetwork.h"
#include "publisher_sdk/AppLovinProvider.h"

namespace {

using Platform::AdvertDisplay;
using Quillon::HyperCasual::AppLovinProvider;
using Quillon::HyperCasual::OrvexSDK;
using SdkTest::SdkWorld;
using Vestra::Privacy::ConsentStatus;
using Vestra::Privacy::ConsentType;
using Kind = AdvertDisplay::Kind;

// A consent service whose privacy-policy answer the test sets.
struct PrivacyConsent : Vestra::CoreService, Vestra::Privacy::IConsentService {
    ConsentStatus privacyPolicy = ConsentStatus::Unknown;
    // Types other than the privacy policy stay Unknown for good, so a provider that starts can
    // only have gone by the privacy policy.
    ConsentStatus GetConsentStatus(ConsentType type) override {
        return type == ConsentType::PrivacyPolicy ? privacyPolicy : ConsentStatus::Unknown;
    }
    void SetConsentStatus(ConsentType, ConsentStatus) override {}
    // The callbacks given to this call and the next are dropped without being called, so nothing
    // in a test may wait for them.
    void AskForConsentAsync(ConsentType, ResultCallback) override {}
    void OpenConsentManagementAsync(ResultCallback) override {}
    // The field is written before the event is raised, so a listener that asks for the status
    // again gets the new one. Writing the field alone notifies nobody.
    void Answer(ConsentStatus status) {
        privacyPolicy = status;
        ConsentStatusChanged.Invoke(ConsentType::PrivacyPolicy, status);
    }
};

// The SDK's world with the advert display and the simulated network filling every load in a second.
struct AdvertWorld {
    explicit AdvertWorld(const std::string& configuration = SdkWorld::Plist({})) : world(configuration) {
        Engine::Runtime& rt = world.Runtime();
        display = &rt.AddSystem<AdvertDisplay>(rt);
        Platform::AdNetworkSettings settings;
        // Equal minimum and maximum take the spread out of the load time. Half a second to
        // initialise and one to load make 1.5 s, inside the 2 s the display test waits.
        settings.fillRate = 1;
        settings.initSeconds = 0.5;
        settings.loadSecondsMin = settings.loadSecondsMax = 1;
        network = &rt.AddSystem<Platform::SimulatedAdNetwork>(rt, settings);
        // The handlers keep a pointer to this object, so an AdvertWorld must stay where it was
        // constructed.
        for (const OrvexSDK::Event* e : {&OrvexSDK::InterstitialDisplayEvent, &OrvexSDK::InterstitialCloseEvent,
                                         &OrvexSDK::InterstitialFailEvent, &OrvexSDK::VideoDisplayEvent,
                                         &OrvexSDK::VideoSuccessEvent, &OrvexSDK::VideoCancelEvent,
                                         &OrvexSDK::VideoFailEvent, &OrvexSDK::InitializationStartEvent})
            links.push_back(e->Subscribe([this, e] { heard.push_back(Name(*e)); }));
    }
    // Events are told apart by address. Whatever is not listed falls through to "initialization
    // start", so subscribing to another event also needs a line here.
    static std::string Name(const OrvexSDK::Event& e) {
        if (&e == &OrvexSDK::InterstitialDisplayEvent) return "interstitial display";
        if (&e == &OrvexSDK::InterstitialCloseEvent) return "interstitial close";
        if (&e == &OrvexSDK::InterstitialFailEvent) return "interstitial fail";
        if (&e == &OrvexSDK::VideoDisplayEvent) return "video display";
        if (&e == &OrvexSDK::VideoSuccessEvent) return "video success";
        if (&e == &OrvexSDK::VideoCancelEvent) return "video cancel";
        if (&e == &OrvexSDK::VideoFailEvent) return "video fail";
        return "initialization start";
    }
    // Null covers three situations: no SDK object, an SDK without a provider yet, and a provider
    // of another type.
    AppLovinProvider* Provider() {
        OrvexSDK* sdk = OrvexSDK::Instance();
        return sdk ? dynamic_cast<AppLovinProvider*>(sdk->GetAdsProvider()) : nullptr;
    }
    // Counts in frames of a sixtieth of a second, rounded to the nearest: 0.05 s becomes 3 frames
    // and 5.1 s becomes 306.
    void Seconds(double seconds) { world.Runtime().RunFrames(static_cast<int64_t>(seconds * 60 + 0.5)); }
    // Empties the record as it returns it, so each comparison covers just the events since the
    // previous call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }

    // Declared first and therefore destroyed last: display and network point at systems held by
    // its runtime, and the subscriptions in links are gone before it.
    SdkWorld world;
    AdvertDisplay* display = nullptr;
    Platform::SimulatedAdNetwork* network = nullptr;
    std::vector<std::string> heard;
    std::vector<Engine::Subscription> links;
};

TEST(OrvexSDKMediation, WithoutAMediationSdkAdvertsStayOff) {
    // A bare SdkWorld is used on purpose, without the network that AdvertWorld would add.
    SdkWorld world;
    OrvexSDK::StartOrvexSDK();
    EXPECT_EQ(OrvexSDK::Instance()->GetAdsProvider(), nullptr);
    EXPECT_FALSE(OrvexSDK::InitializationComplete());
}

TEST(OrvexSDKMediation, StartsOnceThePrivacyPolicyConsentIsDecidedWithThatConsent) {
    struct Case {
        const char* what;
        bool service;
        ConsentStatus atStart;
        ConsentStatus later;  // Unknown: no later answer
        bool consent;
    };
    const Case cases[] = {
        {"no consent service", false, ConsentStatus::Unknown, ConsentStatus::Unknown, false},
        {"granted before", true, ConsentStatus::Granted, ConsentStatus::Unknown, true},
        {"denied before", true, ConsentStatus::Denied, ConsentStatus::Unknown, false},
        {"granted later", true, ConsentStatus::Unknown, ConsentStatus::Granted, true},
        {"denied later", true, ConsentStatus::Unknown, ConsentStatus::Denied, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdvertWorld w;
        PrivacyConsent* consent = nullptr;
        if (c.service) {
            w.world.Core().Install<PrivacyConsent>().As<Vestra::Privacy::IConsentService>();
            w.world.Core().Initialize();
            consent = Vestra::Core::GetService<PrivacyConsent>();
            ASSERT_NE(consent, nullptr);
            // Set directly and before the SDK starts, so the early answers are found by asking and
            // not through a change event.
            consent->privacyPolicy = c.atStart;
        }
        OrvexSDK::StartOrvexSDK();
        // Only a service that is still undecided holds the start back. With no service at all the
        // SDK starts at once and treats consent as not given.
        const bool waits = c.service && c.atStart == ConsentStatus::Unknown;
        EXPECT_EQ(w.Provider() == nullptr, waits);
        EXPECT_EQ(OrvexSDK::InitializationComplete(), !waits);
        if (waits) {
            // The analytics grant must not be mistaken for the privacy policy, whose status is
            // still Unknown at this point.
            consent->ConsentStatusChanged.Invoke(ConsentType::Analytics, ConsentStatus::Granted);  // another type
            EXPECT_EQ(w.Provider(), nullptr);
            consent->Answer(c.later);
            consent->Answer(c.later);  // a second answer starts nothing more
        }
        ASSERT_NE(w.Provider(), nullptr);
        EXPECT_EQ(w.Provider()->GetGameObject().Name(), AppLovinProvider::OBJECT_NAME);
        EXPECT_EQ(w.Provider()->Consent(), c.consent);
        EXPECT_EQ(w.network->HasUserConsent(), c.consent);
        EXPECT_EQ(w.network->DoNotSell(), !c.consent);
        // One entry in every case, including those where the consent was answered twice.
        EXPECT_EQ(w.Take(), (std::vector<std::string>{"initialization start"}));
        EXPECT_TRUE(w.Provider()->AutoInterstitialCaching());
    }
}

TEST(OrvexSDKMediation, ManualInterstitialCachingIsTakenFromTheLocalConfiguration) {
    // Case matters: "TRUE" turns automatic caching off, while "true" leaves it on just as "FALSE"
    // does.
    for (const char* value : {"TRUE", "true", "FALSE"}) {
        SCOPED_TRACE(value);
        AdvertWorld w(SdkWorld::Plist({{"manual_interstitial_caching", value}}));
        OrvexSDK::StartOrvexSDK();
        ASSERT_NE(w.Provider(), nullptr);
        EXPECT_EQ(w.Provider()->AutoInterstitialCaching(), std::string(value) != "TRUE");
    }
}

// What the SDK shows goes through the provider to the network, which puts it on the advert display
// and ends it when the viewer closes it.
TEST(OrvexSDKMediation, TheSdksAdvertsAppearOnTheDisplayAndEndWhenTheViewerClosesThem) {
    AdvertWorld w(SdkWorld::Plist({{"applovin_video_id", "rv"}, {"applovin_interstitial_id", "is"},
                                   {"applovin_banner_id", "bn"}}));
    OrvexSDK::StartOrvexSDK();
    OrvexSDK::ShowBanner();  // before the network is ready: seen after the first full-screen advert
    OrvexSDK::ShowInterstitial("I_After60sec");
    // Three frames fall well short of the half second the network needs, so the early interstitial
    // has failed by now instead of being kept for later. The banner request, by contrast, is
    // remembered.
    w.Seconds(0.05);
    EXPECT_EQ(w.Take(), (std::vector<std::string>{"initialization start", "interstitial fail"}));
    w.Seconds(2);
    ASSERT_TRUE(OrvexSDK::IsInterstitialReady("I_After60sec"));
    ASSERT_TRUE(OrvexSDK::IsRewardedReady("RV_Upgrade_Chair"));
    EXPECT_FALSE(w.display->BannerShown());

    OrvexSDK::ShowInterstitial("I_After60sec");
    ASSERT_TRUE(w.display->FullScreenAdvert());
    EXPECT_EQ(w.display->FullScreenAdvert()->unitId, "is");
    EXPECT_EQ(w.display->FullScreenAdvert()->placement, "I_After60sec");
    // After 5.1 s the interstitial accepts the close; the rewarded video further down is given
    // 15.1 s.
    w.Seconds(5.1);
    EXPECT_TRUE(w.display->PressClose());
    w.Seconds(0.05);
    EXPECT_EQ(w.Take(), (std::vector<std::string>{"interstitial display", "interstitial close"}));
    EXPECT_TRUE(w.display->BannerShown());  // back once the full-screen advert is gone

    OrvexSDK::ShowRewarded("RV_Upgrade_Chair");
    EXPECT_FALSE(w.display->BannerShown());  // hidden under the video
    ASSERT_TRUE(w.display->FullScreenAdvert());
    EXPECT_EQ(w.display->FullScreenAdvert()->kind, Kind::Rewarded);
    EXPECT_TRUE(OrvexSDK::IsRewardedShowed());
    w.Seconds(15.1);
    EXPECT_TRUE(w.display->PressClose());
    // The reward is reported with a pause after closing: nothing yet after 24 frames, then success
    // within the next 12, so between 0.4 and 0.6 s.
    w.Seconds(0.4);
    EXPECT_EQ(w.Take(), (std::vector<std::string>{"video display"}));
    w.Seconds(0.2);
    EXPECT_EQ(w.Take(), (std::vector<std::string>{"video success"}));
    EXPECT_TRUE(w.display->BannerShown());

    // The display belongs to the world and outlives the SDK object, so it can still be asked
    // whether the static call below put anything up.
    w.world.Runtime().DestroyImmediate(OrvexSDK::Instance()->GetGameObject());
    OrvexSDK::ShowInterstitial("I_After60sec");  // a destroyed SDK shows nothing
    EXPECT_FALSE(w.display->FullScreenAdvert());
}

}  // namespace
