/*
 * Checks how the platform settings are put together from the shipped content file, a file in the
 * data folder and the overrides of a single run. Each later layer replaces only the keys it holds,
 * a bad value falls back to the built-in default with a warning, and a layer that cannot be used
 * is left out. Most tests write their layers into temporary folders, start a log capture and only
 * then load, because the warnings are raised during the load. Some read the real shipped file
 * instead, which ties its values to the defaults in code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
#include "platform/PlatformSettings.h"

namespace {

using Engine::LogLevel;
using Fixtures::LogCapture;
using Fixtures::TempDir;
using nlohmann::json;
using Platform::PlatformSettings;

// One load's pair of temporary folders. Both start without a settings file, so a test writes just
// the layers it wants; a shipped file left out is itself reported, so tests that count warnings
// write at least an empty object there.
struct Folders {
    TempDir content{"platform-content"};
    TempDir data{"platform-data"};

    // A null override means the run has no layer of its own, and it adds no warning: the bad-value
    // test loads this way and expects exactly one, from the data file.
    PlatformSettings Load(const json& overrides = nullptr) const {
        return PlatformSettings::Load(content.Path(), data.Path(), overrides);
    }
};

TEST(PlatformSettings, TheShippedFileHoldsEveryDefaultAndReadsWithoutAWarning) {
    LogCapture log;
    // Reads the real file from the source tree. The empty data path keeps a player's file out of
    // the result. Changing one of the compared defaults in code means changing the shipped file
    // with it, or this test fails.
    const auto shipped = PlatformSettings::Load(std::filesystem::path(SALON_SOURCE_DIR) / "content", {});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.All();
    const PlatformSettings defaults;
    EXPECT_EQ(shipped.remoteConfig.address, defaults.remoteConfig.address);
    EXPECT_EQ(shipped.remoteConfig.timeoutSeconds, defaults.remoteConfig.timeoutSeconds);
    EXPECT_EQ(shipped.analytics.collectorAddress, defaults.analytics.collectorAddress);
    EXPECT_EQ(shipped.analytics.batchSize, defaults.analytics.batchSize);
    EXPECT_EQ(shipped.analytics.intervalSeconds, defaults.analytics.intervalSeconds);
    EXPECT_EQ(shipped.analytics.timeoutSeconds, defaults.analytics.timeoutSeconds);
}

TEST(PlatformSettings, EachLayerReplacesOnlyTheKeysItHolds) {
    Folders f;
    // The remote address is in both files and the data folder's wins. The remote timeout of 4 is
    // only in the shipped file and stays, although the data file has a remoteConfig section too:
    // sections are merged key by key, not swapped whole. The batch size goes from 20 to 7.
    f.content.Write(PlatformSettings::CONTENT_FILE, R"({
        "remoteConfig": {"address": "http://shipped/rc", "timeoutSeconds": 4},
        "analytics": {"collectorAddress": "http://shipped/collect", "batchSize": 20}})");
    f.data.Write(PlatformSettings::DATA_FILE, R"({"remoteConfig": {"address": "https://player/rc"},
                                                  "analytics": {"batchSize": 7}})");
    // The run's layer beats the shipped collector address and adds an interval no file has. An
    // interval of 0 is a legal value here, unlike a batch size or a remote timeout of 0. The
    // analytics timeout is in no layer, so it keeps its default.
    const auto settings = f.Load(json::parse(R"({"analytics": {"collectorAddress": "", "intervalSeconds": 0}})"));
    EXPECT_EQ(settings.remoteConfig.address, "https://player/rc");
    EXPECT_EQ(settings.remoteConfig.timeoutSeconds, 4);
    EXPECT_EQ(settings.analytics.collectorAddress, "");  // the run's own layer turns uploads off
    EXPECT_EQ(settings.analytics.batchSize, 7u);
    EXPECT_EQ(settings.analytics.intervalSeconds, 0);
    EXPECT_EQ(settings.analytics.timeoutSeconds, PlatformSettings{}.analytics.timeoutSeconds);
}

TEST(PlatformSettings, ABadValueTakesTheKeysDefaultWithAWarningNamingTheLayerAndTheKey) {
    struct Case {
        const char* layer;  // over a shipped file that sets every key away from its default
        const char* warned;
    };
    // The warning quotes the value as JSON, so the text "10" keeps its quotes and can be told from
    // the number 10. 18446744073709551615 is the largest unsigned 64-bit integer: it parses as a
    // whole number, yet is refused as a batch size.
    const Case cases[] = {
        {R"({"remoteConfig": {"address": "ftp://host/rc"}})", "'remoteConfig.address' is \"ftp://host/rc\""},
        {R"({"remoteConfig": {"address": 42}})", "'remoteConfig.address' is 42"},
        {R"({"remoteConfig": {"timeoutSeconds": 0}})", "'remoteConfig.timeoutSeconds' is 0"},
        {R"({"remoteConfig": {"timeoutSeconds": "10"}})", "'remoteConfig.timeoutSeconds' is \"10\""},
        {R"({"analytics": {"collectorAddress": null}})", "'analytics.collectorAddress' is null"},
        {R"({"analytics": {"batchSize": 0}})", "'analytics.batchSize' is 0"},
        {R"({"analytics": {"batchSize": 2.5}})", "'analytics.batchSize' is 2.5"},
        {R"({"analytics": {"batchSize": 18446744073709551615}})", "'analytics.batchSize' is 18446744073709551615"},
        {R"({"analytics": {"intervalSeconds": -1}})", "'analytics.intervalSeconds' is -1"},
        {R"({"analytics": {"timeoutSeconds": true}})", "'analytics.timeoutSeconds' is true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Folders f;
        // These values have to differ from the defaults. If one matched, a key that wrongly kept
        // its shipped value would look the same as one that went back to its default.
        f.content.Write(PlatformSettings::CONTENT_FILE, R"({
            "remoteConfig": {"address": "http://shipped/rc", "timeoutSeconds": 3},
            "analytics": {"collectorAddress": "http://shipped/c", "batchSize": 9, "intervalSeconds": 5,
                          "timeoutSeconds": 2}})");
        f.data.Write(PlatformSettings::DATA_FILE, c.layer);
        LogCapture log;
        const auto settings = f.Load();
        // The warning has to carry the path of the data file, so that a reader knows which layer
        // to correct.
        const std::string dataFile = (f.data.Path() / PlatformSettings::DATA_FILE).string();
        EXPECT_TRUE(log.Has(LogLevel::Warning, {dataFile, c.warned, "its default is used"})) << log.All();
        // Exactly one: the bad key is reported once, and the good keys of the layer beneath raise
        // nothing.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.All();

        // The bad key is back at its default; the shipped file's other keys stay.
        const PlatformSettings defaults;
        // The bad key is read back from the layer itself, which therefore must hold one section
        // with one key. For {"analytics": {"batchSize": 0}} this gives remote = false and key =
        // "batchSize": only that check expects the default, and the other five expect the shipped
        // values. The fallback is the default in code, not the shipped value the bad one was laid
        // over.
        const json layer = json::parse(c.layer);
        const bool remote = layer.contains("remoteConfig");
        const std::string key = (remote ? layer["remoteConfig"] : layer["analytics"]).begin().key();
        auto expect = [&](const char* section, const char* name, auto actual, auto def, auto shipped) {
            // The section is compared as well as the key, because timeoutSeconds exists in both
            // sections; by name alone, a bad remote timeout would also count as a bad analytics
            // one.
            const bool bad = (remote ? "remoteConfig" : "analytics") == std::string(section) && key == name;
            EXPECT_EQ(actual, bad ? def : shipped) << section << "." << name;
        };
        expect("remoteConfig", "address", settings.remoteConfig.address, defaults.remoteConfig.address,
               std::string("http://shipped/rc"));
        expect("remoteConfig", "timeoutSeconds", settings.remoteConfig.timeoutSeconds,
               defaults.remoteConfig.timeoutSeconds, 3.0);
        expect("analytics", "collectorAddress", settings.analytics.collectorAddress,
               defaults.analytics.collectorAddress, std::string("http://shipped/c"));
        // The count is given as size_t, as the field is unsigned and a plain 9 would mix signed
        // and unsigned in the comparison.
        expect("analytics", "batchSize", settings.analytics.batchSize, defaults.analytics.batchSize, size_t{9});
        expect("analytics", "intervalSeconds", settings.analytics.intervalSeconds, defaults.analytics.intervalSeconds,
               5.0);
        expect("analytics", "timeoutSeconds", settings.analytics.timeoutSeconds, defaults.analytics.timeoutSeconds,
               2.0);
    }
}

TEST(PlatformSettings, UnusableLayersAreReportedAndLeftOut) {
    struct Case {
        const char* what;
        const char* dataFile;  // nullptr: no file
        const char* warned;    // nullptr: no warning
    };
    // 1e999 follows the JSON grammar, but nlohmann::json refuses a number that overflows a double,
    // so the whole file is reported as invalid. The key 'adress' is misspelt on purpose.
    const Case cases[] = {
        {"no file in the data folder", nullptr, nullptr},
        {"not JSON", R"({"remoteConfig": )", "not valid JSON"},
        {"a number too large for a double", R"({"remoteConfig": {"timeoutSeconds": 1e999}})", "not valid JSON"},
        {"not an object", R"([1, 2])", "must be an object of sections, not array"},
        {"an unknown section", R"({"noSuchStandIn": {}})", "unknown section 'noSuchStandIn'"},
        {"a section that is not an object", R"({"analytics": 5})", "'analytics' must be an object of settings"},
        {"an unknown key", R"({"remoteConfig": {"adress": "http://x"}})", "unknown key 'remoteConfig.adress'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        f.content.Write(PlatformSettings::CONTENT_FILE, R"({"remoteConfig": {"address": "http://shipped/rc"}})");
        // A data file that does not exist is normal and stays silent, whereas a shipped file that
        // does not exist is reported, as the end of this test shows.
        if (c.dataFile) f.data.Write(PlatformSettings::DATA_FILE, c.dataFile);
        LogCapture log;
        const auto settings = f.Load();
        // Whatever is wrong with the data file, the shipped address beneath it survives; an
        // unknown key beside it does not disturb the section either.
        EXPECT_EQ(settings.remoteConfig.address, "http://shipped/rc");
        if (c.warned) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, {PlatformSettings::DATA_FILE, c.warned})) << log.All();
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.All();
        }
    }

    Folders missing;  // no shipped file at all: the defaults, and a warning naming it
    LogCapture log;
    EXPECT_EQ(missing.Load().remoteConfig.address, "");
    EXPECT_TRUE(log.Has(LogLevel::Warning, {PlatformSettings::CONTENT_FILE, "missing"})) << log.All();
}

TEST(PlatformSettings, AttributionMessagingAndOpenerSections) {
    using Conversion = Platform::AttributionSettings::Conversion;
    using Token = Platform::MessagingSettings::Token;
    // Compared with the shipped file here, and used further down as the expected values after each
    // bad entry.
    const PlatformSettings defaults;
    const auto shipped = PlatformSettings::Load(std::filesystem::path(SALON_SOURCE_DIR) / "content", {});
    EXPECT_EQ(shipped.attribution.conversion, defaults.attribution.conversion);
    EXPECT_EQ(shipped.attribution.mediaSource, defaults.attribution.mediaSource);
    EXPECT_EQ(shipped.attribution.campaign, defaults.attribution.campaign);
    EXPECT_EQ(shipped.attribution.delaySeconds, defaults.attribution.delaySeconds);
    EXPECT_EQ(shipped.attribution.error, defaults.attribution.error);
    EXPECT_EQ(shipped.messaging.token, defaults.messaging.token);
    EXPECT_EQ(shipped.messaging.delaySeconds, defaults.messaging.delaySeconds);
    EXPECT_EQ(shipped.opener.storeAddress, defaults.opener.storeAddress);

    Folders f;
    // An empty object, so the shipped file exists and sets nothing. Whatever the run's layer
    // leaves out, or gets wrong, then ends at the default in code.
    f.content.Write(PlatformSettings::CONTENT_FILE, "{}");
    // Empty texts and zero delays are accepted as real values, not taken as "not set".
    const auto set = f.Load(json::parse(R"({
        "attribution": {"conversion": "nonOrganic", "mediaSource": "net", "campaign": "", "delaySeconds": 0},
        "messaging": {"token": "later", "delaySeconds": 7},
        "opener": {"storeAddress": ""}})"));
    EXPECT_EQ(set.attribution.conversion, Conversion::NonOrganic);
    EXPECT_EQ(set.attribution.mediaSource, "net");
    EXPECT_EQ(set.attribution.campaign, "");
    EXPECT_EQ(set.attribution.delaySeconds, 0);
    EXPECT_EQ(set.messaging.token, Token::Later);
    EXPECT_EQ(set.messaging.delaySeconds, 7);
    EXPECT_EQ(set.opener.storeAddress, "");

    struct Case {
        const char* layer;
        const char* warned;
    };
    // Mode names are matched with their case, so "Organic" is refused. The two store addresses
    // fail in different ways: the first has no {id} in it, the second has {id} but a market scheme
    // in place of a web one. Their rows check only the start of the warning.
    const Case cases[] = {
        {R"({"attribution": {"conversion": "Organic"}})", "'attribution.conversion' is \"Organic\""},
        {R"({"attribution": {"mediaSource": null}})", "'attribution.mediaSource' is null"},
        {R"({"attribution": {"delaySeconds": -2}})", "'attribution.delaySeconds' is -2"},
        {R"({"messaging": {"token": true}})", "'messaging.token' is true"},
        {R"({"opener": {"storeAddress": "https://shop.test/apps"}})", "'opener.storeAddress' is"},
        {R"({"opener": {"storeAddress": "market://details?id={id}"}})", "'opener.storeAddress' is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        LogCapture log;
        // The folders are shared by all the cases, which is fine because the bad value comes in
        // through the run's layer and nothing is written to disk.
        const auto settings = f.Load(json::parse(c.layer));
        EXPECT_TRUE(log.Has(LogLevel::Warning, {"the run's settings", c.warned})) << log.All();
        // With nothing set beneath, each of these is at its default whether it was the bad key or
        // not, so one list of checks serves every case.
        EXPECT_EQ(settings.attribution.conversion, defaults.attribution.conversion);
        EXPECT_EQ(settings.attribution.mediaSource, defaults.attribution.mediaSource);
        EXPECT_EQ(settings.attribution.delaySeconds, defaults.attribution.delaySeconds);
        EXPECT_EQ(settings.messaging.token, defaults.messaging.token);
        EXPECT_EQ(settings.opener.storeAddress, defaults.opener.storeAddress);
    }
}

// The simulated viewer's section: the shipped defaults, each mode by name, and a bad value back at
// its default with the key named.
TEST(PlatformSettings, TheViewerSectionNamesItsModesAndRefusesBadValues) {
    using Mode = Platform::ViewerSettings::Mode;
    struct Case {
        const char* layer;
        Mode mode;
        double delay, rate;
        const char* warned;  // none: no warning
    };
    // Both sides of each limit are covered: a close delay of 1.5 is taken and -2 refused, a click
    // rate of 0.25 is taken and 1.5 refused. A refused value leaves the viewer at Watch, 0 and 0.
    const Case cases[] = {
        {"{}", Mode::Watch, 0, 0, nullptr},
        {R"({"viewer": {"mode": "closeEarly", "closeDelaySeconds": 1.5}})", Mode::CloseEarly, 1.5, 0, nullptr},
        {R"({"viewer": {"mode": "click", "clickRate": 0.25}})", Mode::Click, 0, 0.25, nullptr},
        {R"({"viewer": {"mode": "skip"}})", Mode::Watch, 0, 0, "'viewer.mode' is \"skip\""},
        {R"({"viewer": {"closeDelaySeconds": -2}})", Mode::Watch, 0, 0, "'viewer.closeDelaySeconds' is -2"},
        {R"({"viewer": {"clickRate": 1.5}})", Mode::Watch, 0, 0, "'viewer.clickRate' is 1.5"},
        {R"({"viewer": {"clickRate": "often"}})", Mode::Watch, 0, 0, "'viewer.clickRate' is \"often\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        LogCapture log;
        // Loaded over the real shipped file, so the "{}" row checks what the game ships with, and
        // the other rows rely on that file holding the same viewer values as their expected
        // defaults.
        const auto settings =
            PlatformSettings::Load(std::filesystem::path(SALON_SOURCE_DIR) / "content", {}, json::parse(c.layer));
        EXPECT_EQ(settings.viewer.mode, c.mode);
        EXPECT_EQ(settings.viewer.closeDelaySeconds, c.delay);
        EXPECT_EQ(settings.viewer.clickRate, c.rate);
        if (c.warned)
            EXPECT_TRUE(log.Has(LogLevel::Warning, {"the run's settings", c.warned, "its default is used"})) << log.All();
        else
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.All();
    }
}

}  // namespace
