/*
 * Builds upgrade pop-ups from tab descriptions, small ones written here and the shipped ones, and
 * checks what the player would get: level progress, icons, rows and prices to pay. The options
 * must be complete before a PanelWorld is constructed, because the scene is loaded from them at
 * that point. Purchases then go through Brain().HandleUpgrade against a balance set beforehand.
 * The last test leaves the pop-ups and checks which panel type each building zone asks for.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/Instantiate.h"
#include "idle_arcade/SpriteListObject.h"
#include "idle_arcade/UpgradeZone.h"
#include "tests/idle_arcade/UpgradePanelWorld.h"
#include "tests/screens/LabelText.h"

namespace PanelTesting {
namespace {

// Wraps the items in a single tab called CREW that asks for levels. The items are comma-separated
// JSON objects, and an empty string gives a tab with an empty list.
std::string OneTab(const std::string& items) {
    return R"([{"Title": "CREW", "ShouldSupportLevels": true, "PanelConfig": {"ItemConfigs": [)" + items + "]}}]";
}
// The name is pasted in without escaping, so it has to be a plain identifier.
std::string ItemFor(const char* upgradable) {
    return std::string(R"({"Upgradable": ")") + upgradable + R"(", "ItemTitle": "T", "SubTitle": "S"})";
}

// A levels tab can only advance when its items end together: one shared maximum M, reached
// after whole panel levels ((M - 1) a multiple of N). Anything else is a tab without levels.
TEST(UpgradePanelConfigTest, ALevelsTabThatCanNeverAdvanceIsShownWithoutLevels) {
    struct Case {
        const char* name;
        std::string items;
        int n;
        bool levels;
        // Part of the expected error text; it is looked up only for tabs that lose their levels.
        const char* why;
    };
    // HAIR_DYE has a maximum of 7 here, which takes 6 purchases. With N = 4 a remainder of 2 is
    // left over, so the tab loses its levels; with N = 3 they make two whole panel levels. N = 0
    // is treated as 1, which divides the 7 purchases of STYLIST_2 evenly.
    const Case cases[] = {
        {"items with maxima 10 and 8", ItemFor("STYLIST_1") + "," + ItemFor("STYLIST_2"), 3, false,
         "mixes maximum levels (STYLIST_1 10, STYLIST_2 8)"},
        {"maximum 7 with N = 4", ItemFor("HAIR_DYE"), 4, false, "6 purchases are not a multiple of 4"},
        {"maximum 7 with N = 3", ItemFor("HAIR_DYE"), 3, true, ""},
        {"no items at all", "", 3, false, "has no items"},
        {"N below 1 counts as 1", ItemFor("STYLIST_2"), 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the world, because the tab is judged while the world is being set
        // up.
        LogCapture log;
        WorldOptions options;
        options.tabs = OneTab(c.items);
        options.levelsPerItem = c.n;
        PanelWorld w(options);
        ASSERT_TRUE(w.Loaded());
        EXPECT_EQ(w.Config(0).SupportLevels, c.levels);
        if (!c.levels) {
            EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"'CREW'", c.why})) << log.All();
        }
        w.SetBalance(1000);
        w.Panel().ShowPopup();
        // The progress bar is the visible sign of a levels tab, so it must be hidden when the tab
        // was downgraded.
        EXPECT_EQ(w.Config(0).TabPanelUI->m_ProgressBar->GetGameObject().ActiveSelf(), c.levels);
        // The tab without items has no Item(0, 0) to buy.
        if (w.Config(0).PanelItems.empty()) continue;
        // Without levels nothing caps the item: four purchases in a row all go through.
        if (c.levels) continue;
        TabPanelItemUI& item = w.Item(0, 0);
        for (int i = 0; i < 4; ++i) w.Brain().HandleUpgrade(item);
        // Four purchases from level 1 give 1 + 4 = 5.
        EXPECT_EQ(w.Level(item.ThisUpgradable), 5);
    }
}

TEST(UpgradePanelConfigTest, LevelIconsWrapRoundTheListAndAnEmptyListKeepsTheIcon) {
    struct Case {
        size_t sprites;
        int level;
        size_t index;
    };
    // The index is the level minus one, wrapped by the number of sprites: level 8 with three
    // sprites gives 7 % 3 = 1. Two cases need care: an empty list must answer 0 without dividing
    // by zero, and level 0 with two sprites must wrap back to 1, although -1 % 2 is -1 in C++.
    const Case cases[] = {{3, 1, 0}, {3, 3, 2}, {3, 4, 0}, {3, 8, 1}, {1, 5, 0}, {0, 4, 0}, {2, 0, 1}};
    for (const Case& c : cases) {
        SpriteListObject list;
        for (size_t i = 0; i < c.sprites; ++i) list.Sprites.push_back("s" + std::to_string(i));
        EXPECT_EQ(list.IndexForLevel(c.level), c.index) << c.sprites << " sprites, level " << c.level;
        EXPECT_EQ(list.SpriteForLevel(c.level), c.sprites ? "s" + std::to_string(c.index) : "");
    }

    WorldOptions options;
    options.tabs = OneTab(R"({"Upgradable": "HAIRCUT_FEMALE", "ItemTitle": "A", "SubTitle": "a"})");
    PanelWorld w(options);
    ASSERT_TRUE(w.Loaded());
    w.SetBalance(100);
    TabPanelItemUI& item = w.Item(0, 0);
    // The item description names no icon list, so this sprite, set by hand, must outlast four
    // purchases and the opening of the panel.
    item.IconImage->m_Sprite = "fallback";
    for (int i = 0; i < 4; ++i) w.Brain().HandleUpgrade(item);
    w.Panel().ShowPopup();
    EXPECT_EQ(item.IconImage->m_Sprite, "fallback");
}

TEST(UpgradePanelConfigTest, ABadRecordInTheSceneNamesItsKey) {
    WorldOptions options;
    // HAIRCUT alone matches no upgradable, since the members are HAIRCUT_FEMALE and HAIRCUT_MALE.
    options.tabs = R"([{"Title": "X", "PanelConfig": {"ItemConfigs": [{"Upgradable": "HAIRCUT", "ItemTitle": "A"}]}}])";
    std::string error;
    // Starts as true so that the check below can pass only if the world really reported a failed
    // load. It and the error text are copied out because the world ends with the block.
    bool loaded = true;
    {
        ::testing::TestPartResultArray failures;
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        PanelWorld w(options);  // its own check of the load is expected to fail here
        loaded = w.Loaded();
        error = w.Fx().Error();
    }
    // These checks stand after the block, where the reporter no longer intercepts failures, so a
    // failure here counts against the test.
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("\"Upgradable\": names no upgradable"), std::string::npos) << error;
    EXPECT_NE(error.find("item config"), std::string::npos) << error;
}

// The shipped pop-ups on the shipped prices: valid level schemes, every item explained, the
// upgradables that change play all on sale, and rows that fit the window and do not overlap.
TEST(UpgradePanelConfigTest, TheShippedPanelsSellEveryUpgradeThatChangesPlay) {
    // Collects over both panels; as a set it counts an upgradable once even if it is offered
    // twice.
    std::set<std::string> sold;
    for (const char* name : {"UpgradePanel_Stylists", "UpgradePanel_Hairstyles"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        WorldOptions options;
        options.panelTemplate = name;
        options.shippedTabs = true;
        PanelWorld w(options);
        ASSERT_TRUE(w.Loaded());
        EXPECT_FALSE(log.Has(Engine::LogLevel::Error, {"UpgradeMultiTabBrain"})) << log.All();
        w.Panel().ShowPopup();
        const Engine::UIRect window = w.Fx().Find("Window")->GetComponent<Engine::RectTransform>()->GetWorldRect();
        for (size_t t = 0; t < w.Brain().Tabs().size(); ++t) {
            // Each tab is opened before its rows are measured.
            w.Brain().ChangeTab(w.Tab(t));
            const auto& tab = w.Panel().m_TabConfig[t];
            EXPECT_EQ(w.Config(t).SupportLevels, tab.ShouldSupportLevels) << tab.Title;
            // y grows upwards: a rect's y is its bottom edge and y + height its top. The first row
            // is therefore held against the top of the window and each later one against the
            // bottom of the row before it.
            float previousBottom = window.y + window.height;
            for (size_t i = 0; i < w.Config(t).PanelItems.size(); ++i) {
                TabPanelItemUI& item = w.Item(t, i);
                sold.insert(std::string(kUpgradableNames.ToName(item.ThisUpgradable)));
                EXPECT_FALSE(Fixtures::LabelText(*item.TitleTM).empty());
                EXPECT_FALSE(Fixtures::LabelText(*item.SubTitleTM).empty());
                const Engine::UIRect row = item.GetGameObject().GetComponent<Engine::RectTransform>()->GetWorldRect();
                EXPECT_GE(row.y, window.y) << Fixtures::LabelText(*item.TitleTM);
                // The small allowance absorbs float rounding where two rows touch. With a previous
                // bottom of 70, a row at y 40 and height 30 ends at exactly 70 and passes.
                EXPECT_LE(row.y + row.height, previousBottom + 0.01f) << Fixtures::LabelText(*item.TitleTM);
                previousBottom = row.y;
                // Only the horizontal extent of the button is checked; the rows themselves are
                // checked vertically.
                const Engine::UIRect coin = item.CoinButton->GetGameObject().GetComponent<Engine::RectTransform>()->GetWorldRect();
                EXPECT_GE(coin.x, window.x);
                EXPECT_LE(coin.x + coin.width, window.x + window.width);
            }
        }
    }
    // Comparing whole sets catches an upgradable that is offered but should not be, as well as one
    // that is absent.
    EXPECT_EQ(sold, (std::set<std::string>{"CASHIER", "STYLIST_1", "STYLIST_2", "HAIRCUT_FEMALE", "HAIRCUT_MALE",
                                           "HAIR_DYE", "STACK_SIZE"}))
        << "PLAYER changes nothing in play, so no panel sells it";
}

TEST(UpgradePanelConfigTest, EachUpgradeBuildingOpensItsOwnPanel) {
    PanelWorld w;
    ASSERT_TRUE(w.Loaded());
    // The zone without a suffix asks for the HAIRSTYLES panel too, so two of the three share a
    // type.
    const std::pair<const char*, UpgradeManager::PanelType> zones[] = {
        {"Zone_UpgradeBuilding_Stylists", UpgradeManager::PanelType::STYLISTS},
        {"Zone_UpgradeBuilding_Hairstyles", UpgradeManager::PanelType::HAIRSTYLES},
        {"Zone_UpgradeBuilding", UpgradeManager::PanelType::HAIRSTYLES},
    };
    for (auto [name, type] : zones) {
        Engine::InstantiateResult zone = Engine::Instantiate(w.Runtime(), name);
        // Stops here with the loader's own text if the template cannot be created, since the next
        // line reaches into the result.
        ASSERT_TRUE(zone) << zone.error;
        auto* upgradeZone = zone->GetComponent<UpgradeZone>();
        ASSERT_NE(upgradeZone, nullptr) << name;
        EXPECT_EQ(upgradeZone->m_UpgradePanelType, type) << name;
        // The zone's reference to its collider must be filled in by the template.
        EXPECT_TRUE(upgradeZone->m_ZoneCollider) << name;
    }
}

}  // namespace
}  // namespace PanelTesting
