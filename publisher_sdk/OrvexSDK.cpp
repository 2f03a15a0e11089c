/*
 * Runs the publisher services behind one persistent scene object and a set of static calls.
 * StartOrvexSDK creates the object, loads the local configuration, builds the child components and
 * then starts remote configuration, attribution and mediation. The last two depend on stored
 * consent and may wait for it through subscriptions. Static calls find the object through
 * Instance(), which starts it on first use, and pass the work to a mechanism, a provider or a
 * service if one is present. The per-run state records the instance and its destruction, after
 * which Instance() returns null for the rest of the run.
 */
#include "publisher_sdk/OrvexSDK.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "core/Core.h"
#include "core/IConsentService.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/Resources.h"
#include "engine/services/StorageService.h"
#include "engine/storage/Preferences.h"
#include "logging/Log.h"
#include "platform/MediationSdk.h"
#include "publisher_sdk/AppLovinProvider.h"
#include "publisher_sdk/DirectAdMechanism.h"
#include "publisher_sdk/AnalyticsTracker.h"
#include "publisher_sdk/AppsFlyerBinding.h"
#include "publisher_sdk/AppsFlyerProvider.h"
#include "publisher_sdk/DeviceRegionMechanism.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "publisher_sdk/FirebaseManager.h"
#include "publisher_sdk/FirebaseRemoteConfig.h"
#include "publisher_sdk/IFirebaseCrashlyticsService.h"
#include "publisher_sdk/RemoteConfigKeys.h"

namespace Quillon::HyperCasual {

namespace {

// The class-level fields, one set per run.
struct ClassState {
    Engine::Ref<OrvexSDK> instance;
    // Stays set for the rest of the run, so a late static call during teardown can't build a
    // second SDK object.
    bool wasDestroyed = false;
    bool initializationComplete = false;
};
ClassState* State() { return Engine::CurrentPerRun<ClassState>(); }

std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The text form of a property-list value element.
std::string ValueText(const pugi::xml_node& value) {
    // The true and false elements carry their value in the element name and have no text, so they
    // are handled first. Other elements give their own text: an integer element holding 30 reads
    // as "30".
    const std::string_view kind = value.name();
    if (kind == "true") return "True";
    if (kind == "false") return "False";
    return value.text().as_string();
}

IFirebaseCrashlyticsService* Crashlytics() { return Vestra::Core::GetService<IFirebaseCrashlyticsService>(); }

}  // namespace


void OrvexSDK::StartOrvexSDK() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    ClassState* state = State();
    if (!runtime || state->wasDestroyed || state->instance) return;
    Engine::GameObject& object = runtime->CreateGameObject(OBJECT_NAME);
    OrvexSDK& sdk = object.AddComponent<OrvexSDK>();
    // The reference must be set before the steps below. They read settings through
    // GetLocalParameter, which calls Instance(); with no reference there, Instance() would start
    // another SDK object.
    state->instance = Engine::Ref<OrvexSDK>(&sdk);
    runtime->DontDestroyOnLoad(object);
    // Comes first among the steps because the child components, the remote configuration delay and
    // the provider set-up all read the local configuration.
    sdk.LoadConfiguration();
    sdk.ReadFirstSession();
    sdk.CreateChildren();
    sdk.InitRemoteConfig();
    sdk.StartAttribution();
    sdk.StartMediation();
}

OrvexSDK* OrvexSDK::Instance() {
    ClassState* state = State();
    if (!state || state->wasDestroyed) return nullptr;
    // The first static call can thus run the whole start sequence. The result is read again
    // afterwards.
    if (!state->instance) StartOrvexSDK();
    return state->instance.Get();
}

bool OrvexSDK::InitializationComplete() {
    ClassState* state = State();
    return state && state->initializationComplete;
}
bool OrvexSDK::WasDestroyed() {
    ClassState* state = State();
    return state && state->wasDestroyed;
}

void OrvexSDK::CompleteInitialization() {
    ClassState& state = GetRuntime().PerRun<ClassState>();
    if (state.initializationComplete) return;
    // Set before the event fires, so a listener sees InitializationComplete() as true and a nested
    // call returns at once instead of raising the event twice.
    state.initializationComplete = true;
    InitializationStartEvent.Invoke();
}

void OrvexSDK::LoadConfiguration() {
    Engine::Resources resources(GetRuntime());
    auto text = resources.LoadText(CONFIGURATION_RESOURCE);
    if (!text) {
        Engine::Log::Warning("OrvexSDK: local configuration '{}' is missing; local parameters read as empty",
                             CONFIGURATION_RESOURCE);
        configuration.reset();
        return;
    }
    configuration = ParsePropertyList(*text, CONFIGURATION_RESOURCE);
    if (!configuration) return;
    auto secret = [this](const char* key) {
        // Key values are masked before they reach the log; "(none)" marks a key that the
        // configuration lacks.
        auto it = configuration->find(key);
        return it == configuration->end() ? std::string("(none)") : Vestra::Log::Mask(it->second);
    };
    Engine::Log::Info("OrvexSDK: local configuration has {} keys; mediation key {}, attribution dev key {}",
                      configuration->size(), secret(LocalConfigKeys::APPLOVIN_ID),
                      secret(LocalConfigKeys::APPSFLYER_DEV_KEY));
}

std::optional<OrvexSDK::Configuration> OrvexSDK::ParsePropertyList(const std::string& text,
                                                                   const std::string& source) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        Engine::Log::Warning("OrvexSDK: local configuration '{}' is not valid XML at offset {}: {}; ignored", source,
                             parsed.offset, parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    // The root may be a plist element around the dictionary or the dictionary itself. Under plist
    // the first child that is an element is taken, which skips comments and blank text.
    if (std::string_view(root.name()) == "plist") root = root.find_child([](pugi::xml_node n) {
        return n.type() == pugi::node_element;
    });
    if (!root || std::string_view(root.name()) != "dict") {
        Engine::Log::Warning("OrvexSDK: local configuration '{}' has no dictionary at its root; ignored", source);
        return std::nullopt;
    }
    Configuration map;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        // Keys and values are siblings in a dictionary, so the value is the next element after the
        // key. If that element is another key, the first one has no value and is skipped, while
        // the second is still read in the next round.
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value || std::string_view(value.name()) == "key") {
            Engine::Log::Warning("OrvexSDK: local configuration '{}': key '{}' has no value; skipped", source,
                                 key.text().as_string());
            continue;
        }
        // A key that appears twice keeps its last value.
        map[key.text().as_string()] = ValueText(value);
    }
    return map;
}

void OrvexSDK::ReadFirstSession() {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    if (!storage) return;
    Engine::Preferences& preferences = storage->GetPreferences();
    // A missing entry reads as 1, so an install without stored preferences counts as a first
    // session. The 0 is saved at once, which makes the next start read as a later session.
    if (preferences.GetInt(FIRST_SESSION_KEY, 1) == 1) {
        isFirstSession = true;
        preferences.SetInt(FIRST_SESSION_KEY, 0);
        preferences.Save();
    }
}

void OrvexSDK::CreateChildren() {
    Engine::Runtime& runtime = GetRuntime();
    Engine::GameObject& region = runtime.CreateGameObject(DeviceRegionMechanism::OBJECT_NAME, &GetGameObject());
    m_DeviceRegionMechanism = Engine::Ref<DeviceRegionMechanism>(&region.AddComponent<DeviceRegionMechanism>());
    Engine::GameObject& tracker = runtime.CreateGameObject(AnalyticsTracker::OBJECT_NAME, &GetGameObject());
    AnalyticsTracker& analytics = tracker.AddComponent<AnalyticsTracker>();
    m_AnalyticsTracker = Engine::Ref<AnalyticsTracker>(&analytics);
    // The probe address is optional: without a configuration, or without this key in it, the
    // tracker keeps its own default.
    if (configuration) {
        auto it = configuration->find(LocalConfigKeys::PROBE_ADDRESS);
        if (it != configuration->end()) analytics.SetProbe(it->second);
    }
    // The analytics plug-in answers the instance id and the token to this object by name.
    runtime.CreateGameObject(FirebaseManager::OBJECT_NAME, &GetGameObject()).AddComponent<FirebaseManager>();
}

void OrvexSDK::InitRemoteConfig() {
    const std::string delay = GetLocalParameter(LocalConfigKeys::DELAY_FOR_REMOTE_CONFIG);
    float seconds = 0;
    const char* end = delay.data() + delay.size();
    auto [ptr, ec] = std::from_chars(delay.data(), end, seconds);
    // The delay is used only if the whole text is a positive number. "2.5" waits two and a half
    // seconds, while "", "0", "-1" and "2s" start remote configuration at once; for "2s" parsing
    // stops at the s, so ptr is not at the end.
    if (!delay.empty() && ec == std::errc() && ptr == end && seconds > 0)
        StartRoutine(DelayRemoteConfig(seconds));
    else
        StartRemoteConfig();
}

Engine::Routine OrvexSDK::DelayRemoteConfig(float seconds) {
    // Waits in real time, so a changed game time scale does not stretch or freeze the delay.
    co_await Engine::WaitForSecondsRealtime{seconds};
    StartRemoteConfig();
}

void OrvexSDK::StartRemoteConfig() {
    // Initialize() raises this flag, so a second call in the same run adds neither a component nor
    // a subscription.
    if (FirebaseRemoteConfig::FirebaseConfigInitialized()) return;
    if (!FirebaseRemoteConfig::Instance())  // one per run: values delivered to an earlier one stay
        GetRuntime().CreateGameObject(FirebaseRemoteConfig::OBJECT_NAME, &GetGameObject()).AddComponent<FirebaseRemoteConfig>();
    // Subscribed before Initialize() below, so a success answer can't arrive while nobody listens.
    // Initialisation and the first fetch are chained through this event, since a fetch needs the
    // native object.
    m_RemoteConfigInitialized = FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent().Subscribe([this] {
        m_RemoteConfigInitialized.Unsubscribe();  // once: a later initialisation adds no second fetch on return
        FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
        // From the first successful initialisation on, each return from the background fetches
        // again. The link is kept in m_Links so that OnDestroy can end it.
        m_Links.push_back(BackFromBackgroundEvent.Subscribe([] { FirebaseRemoteConfig::FetchFirebaseRemoteConfig(); }));
    });
    FirebaseRemoteConfig::Initialize();
}

void OrvexSDK::StartMediation() {
    using Vestra::Privacy::ConsentStatus;
    using Vestra::Privacy::ConsentType;
    if (adsInitialized) return;
    if (!Platform::MediationSdk::Installed()) {
        Engine::Log::Info("OrvexSDK: no mediation SDK is installed; adverts stay off");
        return;
    }
    auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
    // Without a consent service nobody can grant anything, so adverts start at once with consent
    // refused rather than waiting forever.
    if (!consent) return InitAds(false);
    const ConsentStatus status = consent->GetConsentStatus(ConsentType::PrivacyPolicy);
    if (status != ConsentStatus::Unknown) return InitAds(status == ConsentStatus::Granted);
    // The status is still unknown, so the start waits for the privacy policy answer. Changes of
    // other consent types and a change back to Unknown are ignored; the first grant or denial
    // calls InitAds, which ends this subscription.
    m_MediationConsent = consent->ConsentStatusChanged.Subscribe([this](ConsentType type, ConsentStatus changed) {
        if (type == ConsentType::PrivacyPolicy && changed != ConsentStatus::Unknown)
            InitAds(changed == ConsentStatus::Granted);
    });
}

void OrvexSDK::InitAds(bool privacyPolicyConsent) {
    if (adsInitialized) return;
    // Set before any other step, because CompleteInitialization() below runs listeners that may
    // call back into the SDK, and a nested InitAds must not build a second provider.
    adsInitialized = true;
    m_MediationConsent.Unsubscribe();
    CompleteInitialization();
    Engine::Runtime& runtime = GetRuntime();
    const bool manualCaching = GetLocalParameter(LocalConfigKeys::MANUAL_INTERSTITIAL_CACHING) == "TRUE";
    AppLovinProvider& provider =
        runtime.CreateGameObject(mediationProvider, &GetGameObject()).AddComponent<AppLovinProvider>();
    SetAdsProvider(provider);
    // Consent is handed over before provider.Initialize(), so the provider knows the answer when
    // it starts.
    provider.SetConsent(privacyPolicyConsent);
    DirectAdMechanism& mechanism =
        runtime.CreateGameObject(DirectAdMechanism::OBJECT_NAME, &GetGameObject()).AddComponent<DirectAdMechanism>();
    // The mechanism is linked before the provider starts, so it is already attached when the
    // provider begins its work.
    mechanism.Link(provider);
    AppsFlyerBinding::SetAdditionalData({{"mediation", providerTag}});
    provider.Initialize(!manualCaching);
    // The show calls look for these mechanisms. Until they are set, ShowInterstitial and
    // ShowRewarded answer with their fail events and the ready calls return false.
    SetInterstitialMechanism(mechanism);
    SetRewardedMechanism(mechanism);
    SetBannerMechanism(mechanism);
}

void OrvexSDK::StartAttribution() {
    auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
    if (consent)
        m_AttributionConsent = consent->ConsentStatusChanged.Subscribe(
            [this](Vestra::Privacy::ConsentType type, Vestra::Privacy::ConsentStatus) {
                if (type == Vestra::Privacy::ConsentType::Analytics) ApplyAnalyticsConsentToAttribution();
            });
    // The subscription reports later changes only, so the status that is already stored is applied
    // here by hand.
    ApplyAnalyticsConsentToAttribution();
}

void OrvexSDK::ApplyAnalyticsConsentToAttribution() {
    using Vestra::Privacy::ConsentStatus;
    auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
    // A missing consent service counts as denied, not unknown. The provider is therefore still
    // created, but with consent off.
    const ConsentStatus analytics =
        consent ? consent->GetConsentStatus(Vestra::Privacy::ConsentType::Analytics) : ConsentStatus::Denied;
    // Once the provider exists, a change only switches its consent. Anything but Granted turns it
    // off, including a return to Unknown.
    if (appsFlyer) {
        appsFlyer->ChangeConsent(analytics == ConsentStatus::Granted);
        return;
    }
    // Before the provider exists, Unknown means that the user has not answered yet, so nothing is
    // created. The subscription made in StartAttribution calls this method again when the answer
    // comes.
    if (analytics == ConsentStatus::Unknown) return;
    Engine::GameObject& object = GetRuntime().CreateGameObject(AppsFlyerProvider::OBJECT_NAME, &GetGameObject());
    AppsFlyerProvider& provider = object.AddComponent<AppsFlyerProvider>();
    appsFlyer = Engine::Ref<AppsFlyerProvider>(&provider);
    // Consent must be known before Initialize, as with the advert provider.
    provider.SetConsent(analytics == ConsentStatus::Granted);
    provider.Initialize(GetLocalParameter(LocalConfigKeys::APPSFLYER_APP_ID),
                        GetLocalParameter(LocalConfigKeys::APPSFLYER_DEV_KEY));
}

IInterstitialMechanism* OrvexSDK::GetInterstitialMechanism() const {
    // The field refers to a component, so the interface is reached by a cross cast. The result is
    // null if the component is gone or does not implement the interface, and callers have to check
    // for that.
    return dynamic_cast<IInterstitialMechanism*>(m_InterstitialMechanism.Get());
}
IRewardedMechanism* OrvexSDK::GetRewardedMechanism() const {
    return dynamic_cast<IRewardedMechanism*>(m_RewardedMechanism.Get());
}
IBannerMechanism* OrvexSDK::GetBannerMechanism() const {
    return dynamic_cast<IBannerMechanism*>(m_BannerMechanism.Get());
}
IAdsProvider* OrvexSDK::GetAdsProvider() const {
    // A provider handed over as a unique_ptr takes precedence over one that lives as a component
    // in the scene.
    if (m_OwnedAdsProvider) return m_OwnedAdsProvider.get();
    return dynamic_cast<IAdsProvider*>(m_AdsProviderComponent.Get());
}
void OrvexSDK::SetAdsProvider(std::unique_ptr<IAdsProvider> provider) {
    // The component reference is dropped first, so passing a null pointer leaves no provider at
    // all instead of bringing the old component back.
    m_AdsProviderComponent.Reset();
    m_OwnedAdsProvider = std::move(provider);
}

void OrvexSDK::RaiseNextFrame(const Event& failure) {
    // The event is a by-value parameter because the coroutine outlives this call. Parameters are
    // copied into the coroutine frame, whereas captures would stay in the temporary lambda and be
    // gone after the first suspension.
    StartRoutine([](Event event) -> Engine::Routine {
        co_await Engine::NextFrame{};
        event.Invoke();
    }(failure));
}

bool OrvexSDK::IsInterstitialReady(const std::string& placement) {
    OrvexSDK* sdk = Instance();
    auto* mechanism = sdk ? sdk->GetInterstitialMechanism() : nullptr;
    return mechanism && mechanism->IsInterstitialReady(placement);
}

bool OrvexSDK::IsRewardedReady(const std::string& placement) {
    OrvexSDK* sdk = Instance();
    auto* mechanism = sdk ? sdk->GetRewardedMechanism() : nullptr;
    return mechanism && mechanism->IsRewardedReady(placement);
}

bool OrvexSDK::IsRewardedShowed() {
    OrvexSDK* sdk = Instance();
    auto* mechanism = sdk ? sdk->GetRewardedMechanism() : nullptr;
    return mechanism && mechanism->IsRewardedShowed();
}

void OrvexSDK::ShowInterstitial(const std::string& placement) {
    OrvexSDK* sdk = Instance();
    if (!sdk) return;
    auto* mechanism = sdk->GetInterstitialMechanism();
    if (!mechanism) {
        // The failure is raised one frame later, so a caller's listener never runs inside its own
        // ShowInterstitial call.
        sdk->RaiseNextFrame(InterstitialFailEvent);
        return;
    }
    // The banner is told only if an advert is ready to cover it. The show call below is made
    // either way, because the mechanism reports the failure itself when it has nothing to show.
    if (mechanism->IsInterstitialReady(placement))
        if (auto* banner = sdk->GetBannerMechanism()) banner->FullscreenAdShowed();
    mechanism->ShowInterstitial(placement);
}

void OrvexSDK::ShowRewarded(const std::string& placement) {
    OrvexSDK* sdk = Instance();
    if (!sdk) return;
    auto* mechanism = sdk->GetRewardedMechanism();
    if (!mechanism) {
        sdk->RaiseNextFrame(VideoFailEvent);
        return;
    }
    // Same order as for interstitials: the banner hears of the full-screen advert before it opens,
    // and only if one is ready.
    if (mechanism->IsRewardedReady(placement))
        if (auto* banner = sdk->GetBannerMechanism()) banner->FullscreenAdShowed();
    mechanism->ShowRewarded(placement);
}

void OrvexSDK::ShowBanner() {
    OrvexSDK* sdk = Instance();
    if (auto* banner = sdk ? sdk->GetBannerMechanism() : nullptr) banner->ShowBanner();
}

void OrvexSDK::HideBanner() {
    OrvexSDK* sdk = Instance();
    // The argument true marks the hiding as the user's own action, as opposed to one made by the
    // SDK.
    if (auto* banner = sdk ? sdk->GetBannerMechanism() : nullptr) banner->HideBanner(true);
}

void OrvexSDK::StartCachingInterstitial() {
    OrvexSDK* sdk = Instance();
    if (auto* provider = sdk ? sdk->GetAdsProvider() : nullptr) provider->StartCachingInterstitial();
}

void OrvexSDK::TrackNoRewardedVideo(const std::string& placement) {
    OrvexSDK* sdk = Instance();
    if (auto* tracker = sdk ? sdk->GetAnalyticsTracker() : nullptr) tracker->TrackAdFail(AdType::rewarded, placement);
}

std::string OrvexSDK::GetLocalParameter(const std::string& key) {
    OrvexSDK* sdk = Instance();
    // Gives "" for a destroyed SDK, an unread configuration and an unknown key alike. The call may
    // start the SDK through Instance().
    if (!sdk || !sdk->configuration) return "";
    auto it = sdk->configuration->find(key);
    return it == sdk->configuration->end() ? "" : it->second;
}

std::string OrvexSDK::GetRemoteParameter(const std::string& key) { return FirebaseRemoteConfig::GetValueForKey(key); }

std::string OrvexSDK::GetParameter(const std::string& key) {
    if (WasDestroyed()) return "";
    std::string remote = GetRemoteParameter(key);
    // A non-empty remote value wins. With remote "" and local "30" the result is "30", so a remote
    // value can't blank out a local one.
    return remote.empty() ? GetLocalParameter(key) : remote;
}

std::string OrvexSDK::GetParameter(const std::string& key, const std::string& defaultValue) {
    std::string value = GetParameter(key);
    return value.empty() ? defaultValue : value;
}

double OrvexSDK::GetParameterAsDouble(const std::string& key, double defaultValue) {
    const std::string text = GetParameter(key);
    if (text.empty()) return defaultValue;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "1.5" gives 1.5, but "1.5s" stops at the s and gives the
    // default. from_chars ignores the locale, so the decimal sign is a point on every device.
    if (ec != std::errc() || ptr != end) {
        Engine::Log::Warning("OrvexSDK: parameter '{}' = '{}' is not a number; using {}", key, text, defaultValue);
        return defaultValue;
    }
    return value;
}

int OrvexSDK::GetParameterAsInt(const std::string& key, int defaultValue) {
    const std::string text = GetParameter(key);
    if (text.empty()) return defaultValue;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "3.5" stops at the point and "99999999999" does not fit an int; both give the default, not a
    // cut-off number.
    if (ec != std::errc() || ptr != end) {
        Engine::Log::Warning("OrvexSDK: parameter '{}' = '{}' is not an integer; using {}", key, text, defaultValue);
        return defaultValue;
    }
    return value;
}

std::string OrvexSDK::GetAppId() { return GetLocalParameter(LocalConfigKeys::APP_ID); }

std::string OrvexSDK::GetDeviceRegion() {
    if (WasDestroyed()) return "";
    return DeviceRegionMechanism::GetDeviceRegion();
}

void OrvexSDK::SetReviewMode(bool reviewMode) {
    OrvexSDK* sdk = Instance();
    if (!sdk || !reviewMode || sdk->reviewPopupShowed) return;
    // Upper-casing lets "false", "False" and "FALSE" all switch the popup off. A missing parameter
    // is empty text and leaves it on.
    if (ToUpper(GetParameter(RemoteConfigKeys::SHOW_IDFA_POPUP)) == "FALSE") return;
    // Set before the consent checks, so the attempt is used up even if there is no service or the
    // user has already denied.
    sdk->reviewPopupShowed = true;
    using Vestra::Privacy::ConsentType;
    auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
    if (!consent ||
        consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == Vestra::Privacy::ConsentStatus::Denied)
        return;
    consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier, [](const Vestra::Privacy::ConsentViewResult& result) {
        if (!result.Succeeded()) Engine::Log::Error("Error while showing popup: {}", result.Error());
    });
}

void OrvexSDK::ShowConsent(std::function<void(const std::string& error)> done) {
    // Wraps the callback so that each way out logs a failure and answers the caller; an empty
    // error means success. An empty callback is allowed.
    auto finish = [done = std::move(done)](const std::string& error) {
        if (!error.empty()) Engine::Log::Warning("OrvexSDK: consent request failed: {}", error);
        if (done) done(error);
    };
    if (WasDestroyed()) return finish("the SDK was destroyed");
    auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
    if (!consent) return finish("no consent service is installed");
    using Vestra::Privacy::ConsentType;
    // The answer may come after this method has returned, so the lambda holds its own copy of
    // finish, and with it of the callback. One request covers both consent types.
    consent->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics,
                                [finish](const Vestra::Privacy::ConsentViewResult& result) { finish(result.Error()); });
}

void OrvexSDK::RegisterNotification() { FirebaseBinding::ManualRegisterNotification(); }

void OrvexSDK::SendEvent(const std::string& name) {
    // Asks WasDestroyed() rather than Instance(), so sending an event does not start the SDK.
    if (!WasDestroyed()) FirebaseBinding::LogEvent(name);
}

void OrvexSDK::SendEvent(const std::string& name, const std::map<std::string, nlohmann::json>& parameters) {
    if (!WasDestroyed()) FirebaseBinding::LogEvent(name, parameters);
}

void OrvexSDK::SetProperty(const std::string& name, const std::string& value) {
    if (!WasDestroyed()) FirebaseBinding::SetProperty(name, value);
}

void OrvexSDK::CrashlyticsSetCustomKey(const std::string& key, const std::string& value) {
    if (auto* service = Crashlytics()) service->SetCustomKey(key, value);
}
// Without this overload a string literal would pick the bool version, because a pointer converts
// to bool more readily than to std::string. A null pointer is stored as empty text.
void OrvexSDK::CrashlyticsSetCustomKey(const std::string& key, const char* value) {
    CrashlyticsSetCustomKey(key, std::string(value ? value : ""));
}
void OrvexSDK::CrashlyticsSetCustomKey(const std::string& key, int value) {
    if (auto* service = Crashlytics()) service->SetCustomKey(key, value);
}
void OrvexSDK::CrashlyticsSetCustomKey(const std::string& key, float value) {
    if (auto* service = Crashlytics()) service->SetCustomKey(key, value);
}
void OrvexSDK::CrashlyticsSetCustomKey(const std::string& key, bool value) {
    if (auto* service = Crashlytics()) service->SetCustomKey(key, value);
}
void OrvexSDK::CrashlyticsLogMessage(const std::string& message) {
    if (auto* service = Crashlytics()) service->LogMessage(message);
}
void OrvexSDK::CrashlyticsSetUserId(const std::string& userId) {
    if (auto* service = Crashlytics()) service->SetUserId(userId);
}
void OrvexSDK::CrashlyticsLogException(const std::exception& exception) {
    if (auto* service = Crashlytics()) service->LogException(exception);
}
void OrvexSDK::SetCrashlyticsCollectionEnabled(bool enabled) {
    if (auto* service = Crashlytics()) service->SetCrashlyticsCollectionEnabled(enabled);
}

void OrvexSDK::ShowWifiSettings() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* bridge = runtime ? runtime->GetSystem<Engine::PlatformBridge>() : nullptr;
    if (bridge) bridge->CallStatic("android.content.Intent", "startActivity", {"android.settings.WIFI_SETTINGS"});
}

void OrvexSDK::OnApplicationPause(bool paused) {
    // Only a change from paused to running counts as a return. The calls true, false, false raise
    // the event once, at the first false.
    if (isPaused && !paused) BackFromBackgroundEvent.Invoke();
    isPaused = paused;
}

void OrvexSDK::OnDestroy() {
    // The callbacks capture this, so the subscriptions must end before the object goes away.
    m_RemoteConfigInitialized.Unsubscribe();
    m_MediationConsent.Unsubscribe();
    m_AttributionConsent.Unsubscribe();
    m_Links.clear();
    ClassState& state = GetRuntime().PerRun<ClassState>();
    // Only the registered instance closes the run for the SDK; the end of another OrvexSDK
    // component leaves the flag alone.
    if (state.instance.Get() == this) state.wasDestroyed = true;
}

}  // namespace Quillon::HyperCasual
