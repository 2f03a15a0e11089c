#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AdvertisementsConfigNode.h"
#include "core/AdvertisementsService.h"
#include "core/AdvertisingIdentifierStatusProvider.h"
#include "core/ApplicationMetadataService.h"
#include "core/Core.h"
#include "core/SystemLocaleProvider.h"
#include "engine/services/PlatformBridge.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using Vestra::CultureInfo;
using Vestra::Advertisements::AdvertisementsService;
using Vestra::Advertisements::IAdvertisingIdentifierStatus;
using Vestra::Metadata::ApplicationMetadataConfigNode;
using Vestra::Metadata::ApplicationMetadataService;
using Vestra::Metadata::SystemLocaleProvider;
using Status = std::shared_ptr<const IAdvertisingIdentifierStatus>;

// The error text expected in the missing-pieces test spells this name out, so the two have to
// change together.
constexpr const char* kAdvertising = "com.vestra.advertisements.NativeAdvertisements";

// A runtime with the platform bridge and a configuration store holding `config`; the services
// are installed by the test, then started.
class MetadataWorld {
public:
    // A null `shipped` writes no file into the content folder; an empty object would still write
    // one. Both files are in place before Core is added, so they exist at whatever point it reads
    // them.
    explicit MetadataWorld(nlohmann::json config = nlohmann::json::object(), nlohmann::json shipped = nullptr) {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.storage = settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        settings.platformBridge = true;
        m_Runtime = Fixtures::BuildRuntime({.dataDirectory = m_Data.Path(), .contentDirectory = m_Content.Path()}, settings);
        m_Data.Write("Core/config.json", config.dump());
        if (!shipped.is_null()) m_Content.Write("Core/config.json", shipped.dump());
        core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
    }
    Engine::Runtime& Runtime() { return *m_Runtime; }
    Engine::PlatformBridge& Bridge() { return *m_Runtime->GetSystem<Engine::PlatformBridge>(); }
    std::string Stored() const { return m_Data.Read("Core/config.json"); }

    // A stand-in for the advertising component that counts requests and answers when told.
    void AddAdvertisingComponent() {
        // Zero means no instance yet. The first call creates one and later calls return the same
        // handle, as a platform singleton would; the handle travels as decimal text because bridge
        // answers are strings.
        Bridge().RegisterStatic(kAdvertising, "getInstance", [this](const Engine::PlatformArgs&) {
            if (!m_Handle) m_Handle = Bridge().CreateInstance(kAdvertising);
            return std::to_string(m_Handle);
        });
        Bridge().RegisterInstanceClass(kAdvertising, [this](const Engine::PlatformArgs&) {
            Engine::PlatformInstance instance;
            // Keeps the name the service gives for its receiver. Answer() sends to that name, so
            // it can reach the service only after this method has been called.
            instance.Method("setEngineProxyListener", [this](const Engine::PlatformArgs& args) {
                listener = args.at(0);
                return std::string();
            });
            // Counts without replying, which leaves the request pending until the test calls
            // Answer(). That gap is what lets a test issue a second call while the first is still
            // open.
            instance.Method("determineAdvertisingInfo", [this](const Engine::PlatformArgs&) {
                ++requests;
                return std::string();
            });
            return instance;
        });
    }
    // Sends the message and then runs one frame, so a caller can check the outcome as soon as this
    // returns.
    void Answer(const std::string& argument) {
        Bridge().SendMessageFromPlatform(listener, "onAdvertisingIdentifierStatusReceived", argument);
        m_Runtime->Step();
    }

    Vestra::Core* core = nullptr;
    int requests = 0;
    std::string listener;

private:
    // Declared before the runtime so that the runtime is destroyed first, while its folders still
    // exist. TempFolder cannot be copied, so neither can the world, which keeps the `this` held by
    // the bridge's lambdas valid.
    TempFolder m_Data, m_Content;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    int m_Handle = 0;
};

// Each inner pair starts with a string, so nlohmann reads the outer list as an object and not as
// an array. The language goes into the folder as given: "FR" yields
// file:Legal/FR/privacy-policy.html.
nlohmann::json Entry(const char* language) {
    return {{"isoLanguageCode", language},
            {"privacyPolicyUrl", std::string("file:Legal/") + language + "/privacy-policy.html"},
            {"termsOfServiceUrl", std::string("file:Legal/") + language + "/terms-of-service.html"}};
}

TEST(ApplicationMetadata, TheAddressesFollowTheDevicesLanguage) {
    struct Case {
        const char* device;
        nlohmann::json entries;
        const char* folder;  // "" for the node's own addresses
    };
    const nlohmann::json deFr = nlohmann::json::array({Entry("de"), Entry("FR")});
    // For fr-CA the language fr matches the entry "FR", and the address is taken from that entry
    // as written, hence the folder FR/ and not fr/. For it-IT no entry matches, so the node's own
    // file:Legal/privacy-policy.html is returned.
    const Case cases[] = {
        {"de-DE", deFr, "de/"},
        {"fr-CA", deFr, "FR/"},  // the language code is compared ignoring case
        {"it-IT", deFr, ""},
        {"", deFr, ""},  // the invariant locale
        {"de-DE", nlohmann::json::array(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.entries.dump());
        MetadataWorld world(nlohmann::json{{"core_applicationMetadata",
                                            {{"privacyPolicyUrl", "file:Legal/privacy-policy.html"},
                                             {"termsOfServiceUrl", "file:Legal/terms-of-service.html"},
                                             {"localizedUrls", c.entries}}}});
        // Set before Initialize() so that the case's locale, not that of the machine running the
        // test, picks the entry.
        SystemLocaleProvider::Set(CultureInfo(c.device), "");
        world.core->Install<ApplicationMetadataService>();
        world.core->Initialize();
        auto* metadata = Vestra::Core::GetService<Vestra::Metadata::IApplicationMetadataService>();
        ASSERT_NE(metadata, nullptr);
        EXPECT_EQ(metadata->GetPrivacyPolicyUrl(), std::string("file:Legal/") + c.folder + "privacy-policy.html");
        EXPECT_EQ(metadata->GetTermsOfServiceUrl(), std::string("file:Legal/") + c.folder + "terms-of-service.html");
        EXPECT_EQ(metadata->StoreApplicationIdentifier(), "com.Tarvo.Brivella");
    }
}

TEST(ApplicationMetadata, OnlyTheFormerDefaultEndpointIsUpgradedAndSaved) {
    struct Case {
        nlohmann::json node;
        std::string expected;
        bool saved;
    };
    // The former default is replaced and written back, an address of someone's own is left alone,
    // and a missing one gets the current default in memory without touching the file.
    const Case cases[] = {
        {{{"advertisingAttributionReportEndpoint", ApplicationMetadataConfigNode::FORMER_ATTRIBUTION_REPORT_ENDPOINT},
          {"appStoreId", "kept"}},
         ApplicationMetadataConfigNode::ATTRIBUTION_REPORT_ENDPOINT, true},
        {{{"advertisingAttributionReportEndpoint", "https://own.example/report"}}, "https://own.example/report", false},
        {nlohmann::json::object(), ApplicationMetadataConfigNode::ATTRIBUTION_REPORT_ENDPOINT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node.dump());
        MetadataWorld world(nlohmann::json{{"core_applicationMetadata", c.node}});
        // Taken before Core starts. The comparison below is on the raw text, so a save that merely
        // reformatted the same values would also fail it.
        const std::string before = world.Stored();
        world.core->Install<ApplicationMetadataService>();
        world.core->Initialize();
        // Asks for the concrete type, since the test needs Node() to see the endpoint.
        auto* service = Vestra::Core::GetService<ApplicationMetadataService>();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->Node().advertisingAttributionReportEndpoint, c.expected);
        const nlohmann::json stored = nlohmann::json::parse(world.Stored());
        if (c.saved) {
            EXPECT_EQ(stored["core_applicationMetadata"]["advertisingAttributionReportEndpoint"], c.expected);
            // A neighbouring value has to survive the save, which shows that the node was updated
            // and not replaced by defaults.
            EXPECT_EQ(stored["core_applicationMetadata"]["appStoreId"], "kept");
        } else {
            EXPECT_EQ(world.Stored(), before);
        }
    }
}

// An install seeded before the build had its pages stored empty addresses; someone's own stay.
TEST(ApplicationMetadata, AnOlderInstallWithoutAddressesTakesTheBuildsOwn) {
    const nlohmann::json shipped = {{"core_applicationMetadata",
                                     {{"privacyPolicyUrl", "file:Legal/privacy-policy.html"},
                                      {"termsOfServiceUrl", "file:Legal/terms-of-service.html"},
                                      {"localizedUrls", nlohmann::json::array({Entry("es")})}}}};
    struct Case {
        nlohmann::json stored;
        const char* privacy;
        bool saved;
    };
    // In the first case both addresses are empty, so the shipped ones and the shipped list of
    // localized entries are taken over and saved. In the second a single address of its own is
    // enough to leave the stored file unchanged, even though the terms address is absent.
    const Case cases[] = {
        {{{"privacyPolicyUrl", ""}, {"termsOfServiceUrl", ""}, {"appStoreId", "kept"}}, "file:Legal/privacy-policy.html", true},
        {{{"privacyPolicyUrl", "https://own.example/privacy"}}, "https://own.example/privacy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        MetadataWorld world(nlohmann::json{{"core_applicationMetadata", c.stored}}, shipped);
        const std::string before = world.Stored();
        // The shipped list holds an entry for es only, so with it-IT the getter returns the plain
        // address and not a localized one.
        SystemLocaleProvider::Set(CultureInfo("it-IT"), "");
        world.core->Install<ApplicationMetadataService>();
        world.core->Initialize();
        auto* metadata = Vestra::Core::GetService<Vestra::Metadata::IApplicationMetadataService>();
        ASSERT_NE(metadata, nullptr);
        EXPECT_EQ(metadata->GetPrivacyPolicyUrl(), c.privacy);
        const nlohmann::json stored = nlohmann::json::parse(world.Stored());
        if (c.saved) {
            EXPECT_EQ(stored["core_applicationMetadata"]["termsOfServiceUrl"], "file:Legal/terms-of-service.html");
            EXPECT_EQ(stored["core_applicationMetadata"]["localizedUrls"].size(), 1u);
            EXPECT_EQ(stored["core_applicationMetadata"]["appStoreId"], "kept");
        } else {
            EXPECT_EQ(world.Stored(), before);
        }
    }
}

TEST(SystemLocale, TheDeviceLocaleComesFromThePlatformElseTheProcess) {
    struct Case {
        std::optional<std::vector<std::string>> answers;  // getDefault, getLanguage, getCountry; none: no stand-in
        std::string culture, region;
    };
    // Language and region are normalized: "TR" and "tr" come out as tr-TR with region TR. A region
    // such as "12" is dropped while the language stays, giving plain "de".
    const Case cases[] = {
        {std::vector<std::string>{"de_DE", "de", "DE"}, "de-DE", "DE"},
        {std::vector<std::string>{"es", "es", ""}, "es", ""},
        {std::vector<std::string>{"tr_TR", "TR", "tr"}, "tr-TR", "TR"},
        {std::vector<std::string>{"xx_12", "de", "12"}, "de", ""},    // a region it cannot name
        {std::vector<std::string>{"", "", ""}, "", ""},              // no locale: the process's ("C" here)
        {std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        // A new world per case matters here: each pass ends with the locale fixed to fr-FR, and
        // the next pass expects to determine it afresh.
        MetadataWorld world;
        if (c.answers) {
            const std::vector<std::string> a = *c.answers;
            for (size_t i = 0; i < 3; ++i) {
                const char* method = i == 0 ? "getDefault" : i == 1 ? "getLanguage" : "getCountry";
                // Captures the answer by value because `a` goes out of scope before Initialize()
                // below calls the lambda.
                world.Bridge().RegisterStatic("java.util.Locale", method,
                                              [value = a[i]](const Engine::PlatformArgs&) { return value; });
            }
        }
        SystemLocaleProvider::Initialize();
        EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name(), c.culture);
        EXPECT_EQ(SystemLocaleProvider::RegionInfo(), c.region);
        SystemLocaleProvider::Set(CultureInfo("fr-FR"), "FR");
        // The platform would still give its first answers, so reading fr-FR afterwards shows that
        // a locale already known is not determined again.
        SystemLocaleProvider::Initialize();  // fixed once known
        EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name(), "fr-FR");
    }
}

TEST(Advertisements, ConcurrentCallsShareOnePlatformRequestAndItsStatus) {
    MetadataWorld world;
    world.AddAdvertisingComponent();
    // Registers the provider types the service creates its provider from; without this step it
    // logs that no implementation was found, as the next test shows.
    AdvertisementsService::RegisterTypes(world.core->Types());
    world.core->Install<AdvertisementsService>();
    world.core->Initialize();
    auto* service = Vestra::Core::GetService<Vestra::Advertisements::IAdvertisementsService>();
    ASSERT_NE(service, nullptr);
    std::vector<Status> heard;
    // Both calls are made before any answer, so the second one has to join the pending request:
    // one request, two callbacks.
    for (int i = 0; i < 2; ++i) service->GetAdvertisingIdentifierStatusAsync([&](const Status& s) { heard.push_back(s); });
    EXPECT_EQ(world.requests, 1);
    EXPECT_TRUE(heard.empty());
    world.Answer(R"({"adId": "ad-1", "errorMessage": "", "isLimitTrackingEnabled": true})");
    ASSERT_EQ(heard.size(), 2u);
    for (const Status& s : heard) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->IsSupported());
        EXPECT_EQ(s->AdvertisingIdentifier(), "ad-1");
        EXPECT_EQ(s->ErrorMessage(), "");
    }
    // Compares the pointers, so both callers must hold the same status object and not two equal
    // ones.
    EXPECT_EQ(heard[0], heard[1]);

    // The next call asks again; a malformed answer gives none, with a warning.
    LogCapture log;
    service->GetAdvertisingIdentifierStatusAsync([&](const Status& s) { heard.push_back(s); });
    EXPECT_EQ(world.requests, 2);
    // Here adId is a number and the other two keys are absent. The callback still runs, with a
    // null status, so a caller is never left waiting on a malformed answer.
    world.Answer(R"({"adId": 7})");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FALSE(heard[2]);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"AndroidAdvertisingIdentifierStatusProvider", "no status"}));
}

TEST(Advertisements, MissingPiecesAreLoggedAndAnsweredWithNone) {
    struct Case {
        bool registerProviders;
        bool component;
        const char* error;
    };
    const Case cases[] = {
        {false, false, "Unable to create AdvertisingIdentifierStatusProvider. Implementation not found."},
        {true, false, "'com.vestra.advertisements.NativeAdvertisements' is not available on this platform."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Created before the world so that errors logged while the services start are captured as
        // well.
        LogCapture log;
        MetadataWorld world;
        if (c.registerProviders) AdvertisementsService::RegisterTypes(world.core->Types());
        world.core->Install<AdvertisementsService>();
        world.core->Initialize();
        int answers = 0;
        // Starts out non-null, so a null afterwards can come only from the callback.
        Status status = std::make_shared<const Vestra::Advertisements::AdvertisingIdentifierStatus>();
        Vestra::Core::GetService<AdvertisementsService>()->GetAdvertisingIdentifierStatusAsync([&](const Status& s) {
            ++answers;
            status = s;
        });
        // No frame has been stepped since the call: when a piece is missing, the answer arrives
        // before the call returns.
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(status);
        EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {c.error})) << log.All();
        if (!c.registerProviders) {
            EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"Cannot perform GetAdvertisingIdentifierStatusAsync. "
                                                          "Advertising identifier status provider does not exist."}));
        }
    }
}

TEST(Advertisements, TheEditorsDefaultIdentifierIsAFreshGuidThatTakesNoGameDraws) {
    MetadataWorld world;
    // Draws from a temporary built from the runtime's generator, so that looking at the next
    // number does not use it up. The same number at the end shows that making the identifier took
    // none from the game's sequence.
    const uint64_t before = Engine::Random(world.Runtime().GetRandom()).NextU64();
    const auto status = Vestra::Advertisements::AdvertisementsConfigNode::EditorDefault();
    EXPECT_TRUE(status.isSupported);
    EXPECT_EQ(status.errorMessage, "");
    // Has to stop the test on failure, because the next line indexes the string. The length is 32
    // hex digits plus 4 hyphens, and index 14, just after the second hyphen, holds the version
    // digit of a GUID, 4 for a random one.
    ASSERT_EQ(status.advertisingIdentifier.size(), 36u);
    EXPECT_EQ(status.advertisingIdentifier[14], '4');
    EXPECT_EQ(Engine::Random(world.Runtime().GetRandom()).NextU64(), before);
}

}  // namespace
