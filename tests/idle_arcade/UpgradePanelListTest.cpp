/*
 * Builds the two list styles of upgrade panel in a small game world and checks what their rows buy
 * and when they appear. The fixture gives each test a fresh world; the test builds a panel on a
 * new object and works it through row clicks or show and hide calls, then reads levels, balance,
 * notifications and journal entries. A panel's fields have to be filled before its rows are built,
 * by Init in one style and by the first frame in the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/TemplateLibrary.h"
#include "engine/services/StorageService.h"
#include "foundation/DBManager.h"
#include "idle_arcade/SingleTabUpgradePanel.h"
#include "idle_arcade/UpgradeItemUI.h"
#include "idle_arcade/UpgradePanelManager.h"
#include "tests/idle_arcade/UpgradePanelWorld.h"
#include "tests/screens/LabelText.h"

namespace PanelTesting {
namespace {

// EXPECT_TRUE reports the library's error text but lets the test go on; ASSERT_TRUE needs a void
// function, and this one returns the template.
Engine::Template ListItem(Engine::Runtime& rt) {
    std::string error;
    Engine::Template t = rt.GetSystem<Engine::TemplateLibrary>()->Get("UpgradeListItem", &error);
    EXPECT_TRUE(t) << error;
    return t;
}

class UpgradePanelListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w->Loaded()); }

    // Init builds the rows at once, so a caller can read m_ItemsInPanel without running a frame
    // first.
    SingleTabUpgradePanel& MakeSingle() {
        Engine::GameObject& object = w->Runtime().CreateGameObject("Single Panel");
        Engine::GameObject& popup = w->Runtime().CreateGameObject("Popup", &object);
        popup.SetActive(false);
        auto& panel = object.AddComponent<SingleTabUpgradePanel>();
        panel.m_PopupParent = popup;
        panel.m_ItemContentParent = popup;
        panel.m_ItemTemplate = ListItem(w->Runtime());
        panel.m_UpgradablesToDisplay = {{"icon-stylist", "Stylist", Upgradable::STYLIST_1},
                                        {"icon-cashier", "Cashier", Upgradable::CASHIER}};
        panel.Init(w->Upgrades());
        return panel;
    }
    UpgradePanelManager& MakeList() {
        Engine::GameObject& object = w->Runtime().CreateGameObject("List Panel");
        Engine::GameObject& popup = w->Runtime().CreateGameObject("Popup", &object);
        popup.SetActive(false);
        auto& panel = object.AddComponent<UpgradePanelManager>();
        panel.m_PopupParent = popup;
        panel.m_ItemContentParent = popup;
        panel.m_ItemTemplate = ListItem(w->Runtime());
        UpgradePanelManager::Config stylist;
        stylist.HasMultipleIcons = true;
        stylist.Icons.IconList = {"s1", "s2"};
        stylist.Title = "Stylist";
        stylist.Upgradable = Upgradable::STYLIST_1;
        // The copy keeps HasMultipleIcons set, so clearing the list below reaches the fallback and
        // not the plain single-icon case that cashier covers.
        UpgradePanelManager::Config second = stylist;
        second.Upgradable = Upgradable::STYLIST_2;
        second.Icons.IconList.clear();  // an empty list falls back to the single icon
        second.Icon = "single";
        UpgradePanelManager::Config cashier;
        cashier.Icon = "cashier";
        cashier.Title = "Cashier";
        cashier.Upgradable = Upgradable::CASHIER;
        panel.m_UpgradablesToDisplay = {stylist, second, cashier};
        w->Fx().Step();  // Start builds the rows
        return panel;
    }
    UpgradeItemUI& Row(std::vector<Engine::Ref<UpgradeItemUI>>& rows, size_t i) { return *rows.at(i); }
    std::string Text(const Engine::Ref<Engine::Text>& t) { return t ? Fixtures::LabelText(*t) : "<none>"; }

    // Declared before w because members are destroyed in reverse order: the folder then outlives
    // the world that uses it.
    Fixtures::TempDir m_Data{"panel-list"};
    std::unique_ptr<PanelWorld> w = std::make_unique<PanelWorld>(OnData(m_Data.Path()));
};

TEST_F(UpgradePanelListTest, TheSingleTabPanelSellsForCoinsAtABalanceEqualToThePrice) {
    // Fifty coins is exactly the CASHIER price, the boundary under test. STYLIST_1 costs 10, so it
    // too is within reach until the purchase leaves 0.
    w->SetBalance(50);
    SingleTabUpgradePanel& panel = MakeSingle();
    ASSERT_EQ(panel.m_ItemsInPanel.size(), 2u);
    UpgradeItemUI& stylist = Row(panel.m_ItemsInPanel, 0);
    UpgradeItemUI& cashier = Row(panel.m_ItemsInPanel, 1);
    EXPECT_EQ(Text(stylist.ItemTitle), "Stylist");
    EXPECT_EQ(stylist.IconPlaceholder->m_Sprite, "icon-stylist");
    EXPECT_EQ(Text(stylist.ItemLevelPlaceholder), "panel_level(1)");
    EXPECT_EQ(Text(cashier.CoinTextPlaceholder), "50");
    EXPECT_FLOAT_EQ(stylist.TransitionScale.Delay, 0.2f);
    EXPECT_FLOAT_EQ(cashier.TransitionScale.Delay, 0.3f);
    EXPECT_TRUE(cashier.ButtonStatus()) << "a balance equal to the price pays it in the list styles";

    panel.ShowPopup();
    EXPECT_TRUE(panel.m_PopupParent->ActiveSelf());
    w->Seconds(1);  // the rows have grown in
    cashier.CoinButton->Press();
    EXPECT_EQ(w->Level(Upgradable::CASHIER), 2);
    EXPECT_EQ(w->Balance(), 0);
    EXPECT_EQ(Text(cashier.ItemLevelPlaceholder), "panel_level(2)");
    EXPECT_EQ(Text(cashier.CoinTextPlaceholder), "panel_max");
    EXPECT_FALSE(cashier.ButtonStatus());
    EXPECT_FALSE(stylist.ButtonStatus()) << "every row follows the lower balance";
    ASSERT_EQ(w->Journal().Count("upgrade_bought"), 1);
    EXPECT_EQ(w->LastEntry("upgrade_bought")["price"], 50);

    // Complete: the price is -1, and a click (forced through) must neither pay nor raise the level.
    w->SetBalance(500);
    // Calling the handler skips the button, so the refusal has to come from the purchase itself.
    // Taken as a plain number, a price of -1 would pass the balance check and turn 500 coins into
    // 501.
    cashier.HandleUpgradeBtnClick();
    EXPECT_EQ(w->Level(Upgradable::CASHIER), 2);
    EXPECT_EQ(w->Balance(), 500);
    panel.HidePopup();
    EXPECT_FALSE(panel.m_PopupParent->ActiveSelf());
}

TEST_F(UpgradePanelListTest, ListPurchasesOnlyRaiseLevelsAndLeaveHiringToOnUpgrade) {
    w->SetBalance(1000);
    UpgradePanelManager& list = MakeList();
    ASSERT_EQ(list.m_ItemsInPanel.size(), 3u);
    EXPECT_EQ(Row(list.m_ItemsInPanel, 0).IconPlaceholder->m_Sprite, "s1");
    EXPECT_EQ(Row(list.m_ItemsInPanel, 1).IconPlaceholder->m_Sprite, "single");
    EXPECT_EQ(Row(list.m_ItemsInPanel, 0).PanelManager.Get(), &list);

    // The salon's counter and stylists hire from these notifications; the list has no path of its own.
    std::vector<std::pair<Upgradable, int>> heard;
    auto sub = w->Upgrades().OnUpgrade.Subscribe([&](Upgradable u, int level) { heard.emplace_back(u, level); });
    // Five clicks give four purchases: STYLIST_1 goes from 1 to 3, STYLIST_2 from 1 to 2, and
    // CASHIER reaches its maximum of 2 on the first of its two clicks.
    for (size_t row : {0, 0, 1, 2, 2}) Row(list.m_ItemsInPanel, row).HandleUpgradeBtnClick();
    const std::vector<std::pair<Upgradable, int>> expected = {
        {Upgradable::STYLIST_1, 2}, {Upgradable::STYLIST_1, 3}, {Upgradable::STYLIST_2, 2}, {Upgradable::CASHIER, 2}};
    EXPECT_EQ(heard, expected) << "the second cashier click found it complete";
    EXPECT_EQ(w->Balance(), 1000 - 10 - 10 - 10 - 50);
    EXPECT_FALSE(list.HandleUpgrade(Upgradable::CASHIER));
    w->Seconds(0.2f);
    // Counting from level 1 the icons run s1, s2, s1, so level 3 is back at the first.
    EXPECT_EQ(Row(list.m_ItemsInPanel, 0).IconPlaceholder->m_Sprite, "s1") << "level 3 wraps round two icons";
    EXPECT_FALSE(Row(list.m_ItemsInPanel, 2).ButtonStatus());

    // The levels are committed with the purchase; the hire's own key is the counter's to write.
    w.reset();
    Engine::Runtime rt(Engine::RuntimeConfig{.dataDirectory = m_Data.Path()});
    auto& storage = rt.AddSystem<Engine::StorageService>(rt);
    Engine::FileStore& db = storage.GetFileStore(DBManager::DB_FILE_NAME);
    ASSERT_NE(db.Find("CASHIER"), nullptr);
    EXPECT_EQ(db.Find("STRING_CASHIER_KEY"), nullptr);
}

TEST_F(UpgradePanelListTest, TheListShowsASecondAfterItsCameraUnlessHiddenFirst) {
    UpgradePanelManager& list = MakeList();
    Engine::GameObject& cam = w->Runtime().CreateGameObject("Zoom Camera");
    cam.SetActive(false);

    // The camera comes on in the call itself while the list waits about a second, so 1.1 seconds
    // is just long enough to see it.
    list.ShowPopup(&cam);
    EXPECT_TRUE(cam.ActiveSelf());
    EXPECT_FALSE(list.IsShown());
    w->Seconds(1.1f);
    EXPECT_TRUE(list.IsShown());
    list.HidePopup();
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_FALSE(list.IsShown());

    list.ShowPopup(&cam);
    // Hiding at 0.5 seconds falls inside the wait. The further 1.5 seconds take the clock to 2.0,
    // well past the moment the list would have shown if its pending appearance had survived.
    w->Seconds(0.5f);
    list.HidePopup();
    w->Seconds(1.5f);
    EXPECT_FALSE(list.IsShown()) << "leaving before the list appeared cancels it";
    EXPECT_FALSE(cam.ActiveSelf());
}

}  // namespace
}  // namespace PanelTesting
