/*
 * Checks how ad network settings are merged from the content folder, the data folder and the run's
 * own JSON, with later layers overriding earlier ones key by key. A refused value leaves a warning
 * and falls back, so both tests capture the log before Load and count warnings as well as reading
 * the result.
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
using nlohmann::json;
using Platform::AdNetworkSettings;
using Platform::PlatformSettings;

TEST(AdNetworkSettings, TheShippedSectionHoldsTheNetworksDefaults) {
    LogCapture log;
    const auto shipped = PlatformSettings::Load(std::filesystem::path(SALON_SOURCE_DIR) / "content", {}).adNetwork;
    // A refused value would fall back to the default and still pass the comparisons below, so the
    // warning count is what reveals it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.All();
    const AdNetworkSettings d;
    // Literal numbers pin these values; the loop alone would accept the file and the defaults
    // changing together.
    EXPECT_EQ(shipped.fillRate, 0.9);
    EXPECT_EQ(shipped.loadSecondsMin, 1);
    EXPECT_EQ(shipped.loadSecondsMax, 3);
    EXPECT_EQ(shipped.interstitialClosableAfterSeconds, 5);
    EXPECT_EQ(shipped.rewardedClosableAfterSeconds, 15);
    // The first element spells out std::pair because the braced ones after it give the compiler no
    // type to deduce.
    for (auto [a, b] : {std::pair{shipped.fillRate, d.fillRate}, {shipped.initSeconds, d.initSeconds},
                        {shipped.loadSecondsMin, d.loadSecondsMin}, {shipped.loadSecondsMax, d.loadSecondsMax},
                        {shipped.displayFailureRate, d.displayFailureRate},
                        {shipped.interstitialEcpm, d.interstitialEcpm}, {shipped.rewardedEcpm, d.rewardedEcpm},
                        {shipped.bannerEcpm, d.bannerEcpm}, {shipped.ecpmSpread, d.ecpmSpread},
                        {shipped.noConsentRevenueFactor, d.noConsentRevenueFactor},
                        {shipped.bannerRefreshSeconds, d.bannerRefreshSeconds}})
        EXPECT_EQ(a, b);
    EXPECT_TRUE(shipped.units.empty());
}

TEST(AdNetworkSettings, UnitsOverrideKeyByKeyAndABadValueKeepsTheNetworksDefaultWithAWarning) {
    Fixtures::TempDir content{"adnet-content"};
    Fixtures::TempDir data{"adnet-data"};
    content.Write(PlatformSettings::CONTENT_FILE, R"({"adNetwork": {"fillRate": 0.5,
        "units": {"is": {"fillRate": 0.2, "loadSecondsMax": 4}}}})");
    // The is entry adds one key to the two from content, while rv mixes one good value with three
    // that draw warnings.
    data.Write(PlatformSettings::DATA_FILE, R"({"adNetwork": {"units": {"is": {"revenueMin": 0.01},
        "rv": {"fillRate": 1.5, "displayFailureRate": 0.1, "closableAfterSeconds": -1, "colour": 3},
        "bn": 4}}})");
    LogCapture log;
    // The third argument is the top layer: its 0.3 beats content's 0.5, while its ecpmSpread of 2
    // is refused.
    const auto settings =
        PlatformSettings::Load(content.Path(), data.Path(), json{{"adNetwork", {{"fillRate", 0.3}, {"ecpmSpread", 2}}}});
    const auto& n = settings.adNetwork;
    EXPECT_EQ(n.fillRate, 0.3);  // the run's own layer, as a scenario sets it
    EXPECT_EQ(n.ecpmSpread, AdNetworkSettings{}.ecpmSpread);
    ASSERT_EQ(n.units.count("is"), 1u);
    // The unit's 0.2 stands although 0.3 came from a later layer, because that layer set only the
    // network-wide rate.
    EXPECT_EQ(n.units.at("is").fillRate, 0.2);
    EXPECT_EQ(n.units.at("is").loadSecondsMax, 4);
    EXPECT_EQ(n.units.at("is").revenueMin, 0.01);
    // Reads as unset, not as 0, so the bad 1.5 leaves no override for this unit.
    EXPECT_FALSE(n.units.at("rv").fillRate);
    EXPECT_EQ(n.units.at("rv").displayFailureRate, 0.1);
    EXPECT_FALSE(n.units.at("rv").closableAfterSeconds);
    EXPECT_EQ(n.units.count("bn"), 0u);
    const std::string dataFile = (data.Path() / PlatformSettings::DATA_FILE).string();
    EXPECT_TRUE(log.Has(LogLevel::Warning, {dataFile, "'rv.fillRate' is 1.5", "the network's default is used"}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {dataFile, "'rv.closableAfterSeconds' is -1"}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {dataFile, "unknown key 'rv.colour'"}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {dataFile, "'bn' is number, not an object"}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"the run's settings", "'adNetwork.ecpmSpread' is 2"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 5u) << log.All();
}

}  // namespace
