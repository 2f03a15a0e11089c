/*
 * Follows UpgradeManager through a game's life: restoring levels, buying, announcing changes and
 * opening panels, and then the numbers UpgradesHandler derives from the levels. A restart is
 * played by ending one UpgradeRun and building another on the same directory, so the save file is
 * the link between them. An increment stores the record under the upgradable's name first and
 * calls the OnUpgrade listeners afterwards. Panels and listeners that must be in place before the
 * manager starts are added in the callback handed to UpgradeRun.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "UpgradeTestWorld.h"

using namespace UpgradeTesting;

namespace {

// Records what the manager asks of it.
class RecordingPanel : public IUpgradePanel {
public:
    // Counts calls instead of setting a flag, so a second Init would show. The manager is kept as
    // a plain pointer, only to compare its address later.
    void Init(UpgradeManager& manager) override {
        ++m_Inits;
        m_Manager = &manager;
    }
    void ShowPopup() override { ++m_Shows; }
    void HidePopup() override { ++m_Hides; }

    int m_Inits = 0, m_Shows = 0, m_Hides = 0;
    UpgradeManager* m_Manager = nullptr;
};

// Creates the panel on a child of the SDK object and registers it with the manager. It has to run
// inside the setup callback, so that the manager already finds the panel in its list when it
// initialises. The returned reference is good only as long as the runtime that holds the object.
RecordingPanel& AddPanel(Engine::Runtime& rt, Engine::GameObject& sdk, UpgradeManager& manager,
                         UpgradeManager::PanelType type, const char* name) {
    auto& panel = rt.CreateGameObject(name, &sdk).AddComponent<RecordingPanel>();
    manager.m_PanelConfigs.push_back({type, Engine::Ref<IUpgradePanel>(panel)});
    return panel;
}

}  // namespace

class UpgradeManagerTest : public ::testing::Test {
protected:
    // Shared by all runs within one test, which is how a second run finds what the first one
    // saved.
    TempDir m_Dir;
};

TEST_F(UpgradeManagerTest, AFreshInstallIsAtLevelOneEverywhere) {
    UpgradeRun run(m_Dir.Path());
    // All levels are read before the store is checked for keys, so the check also shows that
    // reading creates no record.
    for (Upgradable u : kAllUpgradables) {
        EXPECT_EQ(run.Manager().GetCurrentLevelForUpgradable(u), 1) << kUpgradableNames.ToName(u);
        EXPECT_EQ(run.Manager().PayloadForUpgradable(u).CurrentLevel, 1) << kUpgradableNames.ToName(u);
    }
    EXPECT_TRUE(run.Store().GetKeys().empty()) << "nothing is written before a purchase";
}

// Levels live in the save file under the member names and come back after a restart, also
// when the run ends without a focus loss or a quit (a crash right after the purchase).
TEST_F(UpgradeManagerTest, LevelsSurviveARestartWithoutAnyOtherSave) {
    // The numbers are purchases, not levels: three for STYLIST_1 end at level 4. Twelve for
    // STACK_SIZE end at 13, above its shipped maximum of 10, and that level must survive too.
    const std::tuple<Upgradable, int> bought[] = {
        {Upgradable::CASHIER, 1}, {Upgradable::STYLIST_1, 3}, {Upgradable::HAIR_DYE, 5}, {Upgradable::STACK_SIZE, 12}};
    {
        // The inner scope ends this run before the next one opens the same directory.
        UpgradeRun run(m_Dir.Path());
        for (auto [u, count] : bought) run.BuyLevels(u, count);
    }
    UpgradeRun again(m_Dir.Path());
    for (auto [u, count] : bought) {
        EXPECT_EQ(again.Manager().GetCurrentLevelForUpgradable(u), 1 + count) << kUpgradableNames.ToName(u);
        const nlohmann::json* stored = again.Store().Find(std::string(kUpgradableNames.ToName(u)));
        ASSERT_TRUE(stored) << kUpgradableNames.ToName(u);
        // Compares the whole record, so an additional field in it would fail as well as a wrong
        // level.
        EXPECT_EQ(*stored, nlohmann::json({{"CurrentLevel", 1 + count}}));
    }
    EXPECT_EQ(again.Manager().GetCurrentLevelForUpgradable(Upgradable::PLAYER), 1);
    // Exactly four keys: upgradables that were never bought leave no record.
    EXPECT_EQ(again.Store().GetKeys().size(), std::size(bought));
}

TEST_F(UpgradeManagerTest, StoredLevelsOfAnotherTypeReadAsLevelOneWithAWarning) {
    // Seven records are bad in different ways: not an object, a level that is text, fractional or
    // boolean, a level of 0, which is below the lowest level 1, and a record without CurrentLevel.
    // Only STACK_SIZE is sound and must keep its 6.
    SeedStore(m_Dir.Path(), {{"CASHIER", "two"},
                             {"STYLIST_1", 4},
                             {"STYLIST_2", {{"CurrentLevel", "3"}}},
                             {"HAIRCUT_FEMALE", {{"CurrentLevel", 2.5}}},
                             {"HAIRCUT_MALE", {{"CurrentLevel", true}}},
                             {"PLAYER", {{"CurrentLevel", 0}}},
                             {"HAIR_DYE", {{"Level", 6}}},
                             {"STACK_SIZE", {{"CurrentLevel", 6}}}});
    // Capturing starts before the run is built, so warnings raised while the levels are restored
    // are seen.
    LogCapture log;
    UpgradeRun run(m_Dir.Path());
    for (Upgradable u : kAllUpgradables) {
        const std::string name(kUpgradableNames.ToName(u));
        if (u == Upgradable::STACK_SIZE) {
            EXPECT_EQ(run.Manager().GetCurrentLevelForUpgradable(u), 6);
            // The name is searched with its quotation marks, so it has to appear as a complete key
            // and not as part of a longer word.
            EXPECT_FALSE(log.Has(Engine::LogLevel::Warning, {"\"" + name + "\""})) << log.All();
            continue;
        }
        EXPECT_EQ(run.Manager().GetCurrentLevelForUpgradable(u), 1) << name;
        EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"gameData.es3", "\"" + name + "\""})) << name << "\n"
                                                                                              << log.All();
    }
    // A purchase replaces the bad record with a good one.
    run.Manager().IncrementUpgradableLevel(Upgradable::CASHIER);
    // The unreadable record counted as level 1, so one increment stores 2 in place of the text.
    EXPECT_EQ(*run.Store().Find("CASHIER"), nlohmann::json({{"CurrentLevel", 2}}));
}

TEST_F(UpgradeManagerTest, OnUpgradeAnnouncesEveryChangeAfterStoringIt) {
    UpgradeRun run(m_Dir.Path());
    UpgradeManager& m = run.Manager();
    // What one call of the listener was told and what it could see at that moment.
    struct Heard {
        Upgradable upgradable;
        int newLevel, levelSeen;
        bool stored;
    };
    std::vector<Heard> heard;
    // The level and the record are looked up inside the callback, because once the increment has
    // returned both would be right whatever the order had been.
    auto subscription = m.OnUpgrade.Subscribe([&](Upgradable u, int newLevel) {
        const nlohmann::json* record = run.Store().Find(std::string(kUpgradableNames.ToName(u)));
        heard.push_back({u, newLevel, m.GetCurrentLevelForUpgradable(u),
                         record && *record == nlohmann::json({{"CurrentLevel", newLevel}})});
    });
    int secondListener = 0;
    // A second listener shows that removing the first one leaves the others subscribed: it counts
    // 3 and then 4.
    auto other = m.OnUpgrade.Subscribe([&](Upgradable, int) { ++secondListener; });

    m.IncrementUpgradableLevel(Upgradable::STYLIST_2);
    m.IncrementUpgradableLevel(Upgradable::STYLIST_2);
    m.IncrementUpgradableLevel(Upgradable::HAIRCUT_MALE);
    // Has to stop the test on a mismatch, since the loop below uses the same index for the three
    // expected rows.
    ASSERT_EQ(heard.size(), 3u);
    const std::tuple<Upgradable, int> expected[] = {
        {Upgradable::STYLIST_2, 2}, {Upgradable::STYLIST_2, 3}, {Upgradable::HAIRCUT_MALE, 2}};
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].upgradable, std::get<0>(expected[i])) << i;
        EXPECT_EQ(heard[i].newLevel, std::get<1>(expected[i])) << i;
        EXPECT_EQ(heard[i].levelSeen, heard[i].newLevel) << "a listener reads the new level";
        EXPECT_TRUE(heard[i].stored) << "the record is stored before the announcement";
    }
    EXPECT_EQ(secondListener, 3);

    subscription.Unsubscribe();
    m.IncrementUpgradableLevel(Upgradable::PLAYER);
    EXPECT_EQ(heard.size(), 3u) << "an unsubscribed listener hears nothing";
    EXPECT_EQ(secondListener, 4);
}

TEST_F(UpgradeManagerTest, RestoringLevelsAnnouncesNothing) {
    {
        UpgradeRun run(m_Dir.Path());
        run.BuyLevels(Upgradable::STYLIST_1, 2);
    }
    int announcements = 0;
    // Lives outside the callback so that the subscription outlasts it.
    Engine::Subscription subscription;
    // Subscribing in the setup callback puts the listener in place before the restore; after
    // construction it would be too late to hear a wrong announcement.
    UpgradeRun again(m_Dir.Path(), {}, [&](Engine::Runtime&, Engine::GameObject&, UpgradeManager& m) {
        subscription = m.OnUpgrade.Subscribe([&](Upgradable, int) { ++announcements; });
    });
    EXPECT_EQ(again.Manager().GetCurrentLevelForUpgradable(Upgradable::STYLIST_1), 3);
    EXPECT_EQ(announcements, 0);
}

TEST_F(UpgradeManagerTest, PanelsAreInitialisedOnceAndTheLaterOfOneTypeIsOpened) {
    // Filled by the setup callback, which has finished by the time the constructor returns, so the
    // pointers can be used right after it.
    RecordingPanel *first = nullptr, *second = nullptr, *hairstyles = nullptr;
    // The order of registration matters: Stylists B comes after Stylists A with the same type, so
    // B is the one that opens.
    UpgradeRun run(m_Dir.Path(), {}, [&](Engine::Runtime& rt, Engine::GameObject& sdk, UpgradeManager& m) {
        first = &AddPanel(rt, sdk, m, UpgradeManager::PanelType::STYLISTS, "Stylists A");
        hairstyles = &AddPanel(rt, sdk, m, UpgradeManager::PanelType::HAIRSTYLES, "Hairstyles");
        second = &AddPanel(rt, sdk, m, UpgradeManager::PanelType::STYLISTS, "Stylists B");
    });
    // Stylists A is never opened, yet it is initialised like the others.
    for (RecordingPanel* p : {first, second, hairstyles}) {
        EXPECT_EQ(p->m_Inits, 1);
        EXPECT_EQ(p->m_Manager, &run.Manager());
    }
    run.Manager().ShowPopup(UpgradeManager::PanelType::STYLISTS);
    run.Manager().HidePopup(UpgradeManager::PanelType::STYLISTS);
    run.Manager().DebugShowPopup(UpgradeManager::PanelType::HAIRSTYLES);
    run.Manager().DebugHidePopup(UpgradeManager::PanelType::HAIRSTYLES);
    // Neither counter ever goes down, so a sum of 0 means that both are 0.
    EXPECT_EQ(first->m_Shows + first->m_Hides, 0);
    EXPECT_EQ(second->m_Shows, 1);
    EXPECT_EQ(second->m_Hides, 1);
    EXPECT_EQ(hairstyles->m_Shows, 1);
    EXPECT_EQ(hairstyles->m_Hides, 1);
}

TEST_F(UpgradeManagerTest, OpeningAnUnregisteredPanelIsLoggedNotFatal) {
    UpgradeRun run(m_Dir.Path());
    LogCapture log;
    // This run registers no panels, so the request finds nothing to open and must return with an
    // error in the log.
    run.Manager().ShowPopup(UpgradeManager::PanelType::HAIRSTYLES);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"HAIRSTYLES"})) << log.All();
}

// The numbers the salon reads, from the levels (L = 1 before any purchase).
TEST_F(UpgradeManagerTest, HandlerTurnsLevelsIntoGameplayNumbers) {
    UpgradeRun run(m_Dir.Path());
    auto& handler = run.Runtime().CreateGameObject("UpgradesHandler").AddComponent<UpgradesHandler>();
    // A base of 30 makes the costs below easy to follow, as each level after the first adds 10.
    handler.m_HaircutBaseCost = 30;
    ASSERT_EQ(UpgradesHandler::Instance(), &handler);

    EXPECT_FLOAT_EQ(handler.GetPlayerHaircutTime(), 2.3f);
    EXPECT_FLOAT_EQ(handler.StylistONE_GetHaircutTime(), 3.9f);
    EXPECT_FLOAT_EQ(handler.StylistTWO_MoveSpeed(), 6.f);
    EXPECT_EQ(handler.MaleCustomer_GetHaircutCost(), 30);
    EXPECT_EQ(handler.FemaleCustomer_GetHaircutCost(), 30);
    EXPECT_EQ(handler.DyeCustomer_GetDyeCost(), 30);
    EXPECT_EQ(handler.DyeCustomer_GetHairColorNumber(), 1);

    // Purchases again, so 9 leads to level 10 and 4 to level 5.
    const std::tuple<Upgradable, int> bought[] = {{Upgradable::PLAYER, 9},         {Upgradable::STYLIST_1, 9},
                                                  {Upgradable::STYLIST_2, 4},      {Upgradable::HAIRCUT_MALE, 9},
                                                  {Upgradable::HAIRCUT_FEMALE, 2}, {Upgradable::HAIR_DYE, 3}};
    for (auto [u, n] : bought) run.BuyLevels(u, n);
    // Each purchase takes 0.2 off the player's time: 2.3 - 9 * 0.2 = 0.5. A stylist loses 0.1 per
    // purchase, 3.9 - 9 * 0.1 = 3.0, and moves faster by 1, from 6 to 15.
    EXPECT_FLOAT_EQ(handler.GetPlayerHaircutTime(), 0.5f);
    EXPECT_EQ(handler.StylistOne_GetUpgradeLevel(), 10);
    EXPECT_FLOAT_EQ(handler.StylistONE_GetHaircutTime(), 3.0f);
    EXPECT_FLOAT_EQ(handler.StylistONE_MoveSpeed(), 15.f);
    EXPECT_EQ(handler.StylistTWO_GetUpgradeLevel(), 5);
    EXPECT_FLOAT_EQ(handler.StylistTWO_GetHaircutTime(), 3.5f);
    EXPECT_FLOAT_EQ(handler.StylistTWO_MoveSpeed(), 10.f);
    EXPECT_EQ(handler.MaleCustomer_GetHairNumber(), 10);
    // Nine purchases give 30 + 9 * 10 = 120; by the same sum two give 50 for the female cut and
    // three give 60 for the dye.
    EXPECT_EQ(handler.MaleCustomer_GetHaircutCost(), 120);
    EXPECT_EQ(handler.FemaleCustomer_GetHairNumber(), 3);
    EXPECT_EQ(handler.FemaleCustomer_GetHaircutCost(), 50);
    EXPECT_EQ(handler.DyeCustomer_GetHairColorNumber(), 4);
    EXPECT_EQ(handler.DyeCustomer_GetDyeCost(), 60);
}

TEST_F(UpgradeManagerTest, HandlerWithoutAManagerReadsLevelOne) {
    // A bare runtime is used because an UpgradeRun would bring a manager with it.
    Engine::Runtime rt(Engine::RuntimeConfig{.dataDirectory = m_Dir.Path()});
    auto& handler = rt.CreateGameObject("UpgradesHandler").AddComponent<UpgradesHandler>();
    LogCapture log;
    EXPECT_EQ(handler.StylistOne_GetUpgradeLevel(), 1);
    // Level 1 adds nothing to the base cost, so the two values must be equal.
    EXPECT_EQ(handler.MaleCustomer_GetHaircutCost(), handler.m_HaircutBaseCost);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"UpgradeManager"})) << log.All();
}
