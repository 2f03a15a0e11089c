/*
 * Checks the tabbed upgrade panel as a player meets it: which button an item shows, what a
 * purchase costs and when a tab moves up a level. Purchases go through the brain, a button or a
 * tap on screen, and the tests compare levels and balance with what items and pages display. In a
 * levels tab an item can be bought N = 3 times per panel level, and the tab advances once both
 * items have done so; a plain tab has no such cap. The page's bar runs behind the stored progress,
 * so checks on it wait for the animation.
 */
#include <gtest/gtest.h>

#include <string>

#include "idle_arcade/UpgradePurchase.h"
#include "tests/idle_arcade/UpgradePanelWorld.h"
#include "tests/screens/LabelText.h"

namespace PanelTesting {
namespace {

constexpr Upgradable A = Upgradable::HAIRCUT_FEMALE;
constexpr Upgradable B = Upgradable::HAIRCUT_MALE;

class UpgradePanelTest : public ::testing::Test {
protected:
    // The balance is set before the panel opens, so the items are first painted with 1000 coins,
    // above both prices in the table, 10 and 50. Tests that need another offer set the balance
    // again.
    void SetUp() override {
        ASSERT_TRUE(w.Loaded());
        w.SetBalance(1000);
        w.Panel().ShowPopup();
        w.Fx().Step();
    }
    std::string Text(const Engine::Ref<Engine::Text>& t) { return t ? Fixtures::LabelText(*t) : "<none>"; }
    // Goes to the brain and not to the button, so a greyed or hidden button does not stop the
    // call. A refused purchase is not reported, which makes times an upper limit.
    void Buy(size_t item, int times) {
        for (int i = 0; i < times; ++i) w.Brain().HandleUpgrade(w.Item(0, item));
    }
    // Both halves are needed, since the coin button is also shown greyed when an item is capped,
    // or when coins are short and no advert is ready.
    bool CoinLive(TabPanelItemUI& item) {
        return item.ShownOffer() == Offer::Coins && item.CoinButton->m_Interactable;
    }

    PanelWorld w;
};

// The level scheme of a tab as the player meets it, N = 3 with two items.
TEST_F(UpgradePanelTest, ALevelsTabAdvancesWhenEveryItemHasUsedItsPurchases) {
    auto& tab = w.Config(0);
    TabPanelUI& page = *tab.TabPanelUI;
    TabPanelItemUI& a = w.Item(0, 0);
    TabPanelItemUI& b = w.Item(0, 1);
    EXPECT_TRUE(tab.SupportLevels);
    EXPECT_FLOAT_EQ(tab.Progress, 0.f);
    EXPECT_EQ(tab.MinPanelLevel, 1);
    EXPECT_EQ(Text(page.m_MinLevelTM), "panel_level_short(1)");
    EXPECT_EQ(Text(page.m_MaxLevelTM), "panel_level_short(2)");
    EXPECT_EQ(Text(a.MinLevelTM), "panel_level_short(1)");
    EXPECT_EQ(Text(a.MaxLevelTM), "panel_level_short(2)");
    EXPECT_EQ(Text(a.CostTM), "10");
    EXPECT_EQ(a.IconImage->m_Sprite, "a1");
    EXPECT_EQ(b.IconImage->m_Sprite, "b") << "a static item keeps its icon";

    Buy(0, 3);
    // Three purchases take A from level 1 to 4, the cap of panel level 1. They are three of the
    // six the tab needs, so Progress is 3 / 6.
    EXPECT_EQ(w.Level(A), 4);
    EXPECT_EQ(w.Balance(), 970);
    EXPECT_FLOAT_EQ(tab.Progress, 0.5f);
    EXPECT_EQ(tab.MinPanelLevel, 1);
    EXPECT_EQ(a.ShownOffer(), Offer::Coins);
    EXPECT_FALSE(a.CoinButton->m_Interactable) << "A has used its three purchases of panel level 1";
    EXPECT_FLOAT_EQ(a.BarProgress(), 1.f);
    EXPECT_EQ(a.IconImage->m_Sprite, "a3") << "a capped item shows the picture of its level before";
    EXPECT_TRUE(CoinLive(b));
    w.Brain().HandleUpgrade(a);
    EXPECT_EQ(w.Level(A), 4) << "a capped item cannot be bought past its panel level";
    EXPECT_EQ(w.Balance(), 970);
    // Progress is already 0.5 here; the page's bar gets there over time, and 1.2 seconds is enough
    // for it to arrive.
    w.Seconds(1.2f);
    EXPECT_FLOAT_EQ(page.PanelProgress(), 0.5f);

    Buy(1, 3);
    EXPECT_EQ(w.Level(B), 4);
    // B's third purchase is the tab's sixth, so the stored state moves on at once: MinPanelLevel
    // becomes 2 and Progress restarts from 0. The labels and bars follow later, and the checks
    // below see the new state beside the old picture.
    EXPECT_FLOAT_EQ(tab.Progress, 0.f);
    EXPECT_EQ(tab.MinPanelLevel, 2);
    EXPECT_TRUE(CoinLive(a) && CoinLive(b)) << "both items are buyable at panel level 2";
    EXPECT_FLOAT_EQ(b.BarProgress(), 1.f) << "the completing purchase fills the item's bar at once";
    EXPECT_EQ(Text(b.MinLevelTM), "panel_level_short(1)");
    w.Seconds(0.5f);
    EXPECT_GT(page.PanelProgress(), 0.5f) << "the panel bar fills towards the next level";
    w.Seconds(0.7f);
    EXPECT_FLOAT_EQ(page.PanelProgress(), 0.f) << "and starts again once full";
    for (TabPanelItemUI* item : {&a, &b}) {
        EXPECT_EQ(Text(item->MinLevelTM), "panel_level_short(2)");
        EXPECT_EQ(Text(item->MaxLevelTM), "panel_level_short(3)");
        EXPECT_FLOAT_EQ(item->BarProgress(), 0.f);
    }
    EXPECT_EQ(a.IconImage->m_Sprite, "a1") << "level 4 wraps round a list of three pictures";
    EXPECT_EQ(Text(page.m_MinLevelTM), "panel_level_short(1)") << "the panel's labels wait for the next opening";
    w.Panel().HidePopup();
    w.Panel().ShowPopup();
    EXPECT_EQ(Text(page.m_MinLevelTM), "panel_level_short(2)");
    EXPECT_EQ(Text(page.m_MaxLevelTM), "panel_level_short(3)");

    ASSERT_EQ(w.Journal().Count("upgrade_bought"), 6);
    // The whole entry is compared, so an added or missing field fails too. The value of t is taken
    // from the entry itself, so that field has to exist but its content is left open.
    EXPECT_EQ(w.LastEntry("upgrade_bought"),
              nlohmann::json({{"t", w.LastEntry("upgrade_bought")["t"]}, {"event", "upgrade_bought"},
                              {"upgradable", "HAIRCUT_MALE"}, {"level", 4}, {"with", "coins"}, {"price", 10}}));
}

// Which button each item offers, in both kinds of tab: coins only above the price, the advert
// at or below it, and the finished state (never buyable) at the maximum level.
TEST_F(UpgradePanelTest, EachItemOffersExactlyOneButton) {
    struct Case {
        const char* name;
        size_t tab, item;
        Upgradable upgradable;
        int levelsToBuy;
        int balance;
        Offer offer;
        const char* cost;
    };
    // The rows share one world and run in order, so a row's levelsToBuy adds to what earlier rows
    // left. The CASHIER row at the maximum follows those that need level 1, and the last row lifts
    // A by 9, from level 1 to its maximum of 10.
    const Case cases[] = {
        {"levels tab, balance above the price", 0, 0, A, 0, 11, Offer::Coins, "10"},
        {"levels tab, balance equal to the price", 0, 0, A, 0, 10, Offer::Rewarded, "10"},
        {"levels tab, balance below the price", 0, 0, A, 0, 3, Offer::Rewarded, "10"},
        {"plain tab, balance above the price", 1, 0, Upgradable::CASHIER, 0, 51, Offer::Coins, "50"},
        {"plain tab, balance equal to the price", 1, 0, Upgradable::CASHIER, 0, 50, Offer::Rewarded, "50"},
        {"plain tab at the maximum level", 1, 0, Upgradable::CASHIER, 1, 5000, Offer::Complete, "panel_max"},
        {"levels tab at the maximum level", 0, 0, A, 9, 5000, Offer::Complete, "panel_max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Levels are raised through the manager, which takes no coins and does not apply the
        // panel's cap. Through the brain, A would stop at level 4 until B caught up.
        for (int i = 0; i < c.levelsToBuy; ++i) w.Upgrades().IncrementUpgradableLevel(c.upgradable);
        w.SetBalance(c.balance);
        w.Panel().ShowPopup();
        TabPanelItemUI& item = w.Item(c.tab, c.item);
        EXPECT_EQ(item.ShownOffer(), c.offer);
        int shown = 0;
        for (auto* b : {&item.CoinButton, &item.RVButton, &item.AvailableButton})
            shown += (*b)->GetGameObject().ActiveSelf();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Text(item.CostTM), c.cost);
        EXPECT_EQ(item.m_ProgressBar->GetGameObject().ActiveSelf(), c.tab == 0) << "only a levels tab shows bars";
    }
}

// A button that cannot be pressed says why: too few coins while no advert is ready, the cap of
// this panel level, or the maximum; the advert's button comes and goes with its readiness.
TEST_F(UpgradePanelTest, AGreyedButtonSaysWhyAndTheAdvertShowsOnlyWhileOneIsReady) {
    struct Case {
        const char* name;
        int boughtA;
        int balance;
        bool advertReady;
        Offer offer;
        const char* coinLabel;
        bool coinIcon;
    };
    const Case cases[] = {
        {"affordable", 0, 11, false, Offer::Coins, "panel_upgrade", true},
        {"too few coins, an advert ready", 0, 10, true, Offer::Rewarded, "panel_upgrade", true},
        {"too few coins, no advert ready", 0, 10, false, Offer::Coins, "panel_too_few_coins", true},
        {"capped for panel level 1", 3, 1000, true, Offer::Coins, "panel_level_cap(1)", true},
        {"at the maximum", 9, 5000, true, Offer::Complete, "panel_upgrade", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps the rows independent: boughtA counts from level 1, and the
        // advert's readiness is set before the panel is painted.
        PanelWorld world;
        ASSERT_TRUE(world.Loaded());
        world.Ads().m_RewardedReady = c.advertReady;
        for (int i = 0; i < c.boughtA; ++i) world.Upgrades().IncrementUpgradableLevel(A);
        world.SetBalance(c.balance);
        world.Panel().ShowPopup();
        TabPanelItemUI& a = world.Item(0, 0);
        EXPECT_EQ(a.ShownOffer(), c.offer);
        if (c.offer == Offer::Coins) {
            EXPECT_EQ(Text(a.CoinButtonLabel), c.coinLabel);
            // Label and state have to agree: the button can be pressed just when it reads
            // panel_upgrade, and the other labels give the reason it is grey.
            EXPECT_EQ(a.CoinButton->m_Interactable, std::string(c.coinLabel) == "panel_upgrade");
        }
        EXPECT_EQ(a.CostIcon->GetGameObject().ActiveSelf(), c.coinIcon);
        if (c.boughtA == 0 || !c.coinIcon) {
            EXPECT_EQ(Text(a.CostTM), c.coinIcon ? "10" : "panel_max");
        }
    }

    w.SetBalance(5);
    // Readiness changes without a purchase or a coin change to cause a repaint, so an open panel
    // has to look at it as frames run. One Step is enough for the offer to change in either
    // direction.
    w.Ads().m_RewardedReady = false;
    w.Fx().Step();
    TabPanelItemUI& a = w.Item(0, 0);
    EXPECT_EQ(a.ShownOffer(), Offer::Coins) << "the advert was used up while the panel is open";
    EXPECT_EQ(Text(a.CoinButtonLabel), "panel_too_few_coins");
    w.Ads().m_RewardedReady = true;
    w.Fx().Step();
    EXPECT_EQ(a.ShownOffer(), Offer::Rewarded) << "a new advert has loaded";
}

// A complete upgradable has no price (-1): whatever asks for it, nothing is taken or raised.
TEST_F(UpgradePanelTest, AnItemAtItsMaximumIsNeverBought) {
    w.Upgrades().IncrementUpgradableLevel(Upgradable::CASHIER);
    w.SetBalance(1000);
    w.Panel().ShowPopup();
    TabPanelItemUI& cashier = w.Item(1, 0);
    ASSERT_EQ(cashier.ShownOffer(), Offer::Complete);
    cashier.CoinButton->Press();  // hidden, so the click does nothing
    // These calls bypass the hidden button. HandleForceUpdate is the route that plays an advert,
    // so a count of 0 rewarded shows means it stopped before the advert and not merely before the
    // level.
    w.Brain().HandleUpgrade(cashier);
    w.Brain().HandleForceUpdate(cashier);
    EXPECT_EQ(w.Level(Upgradable::CASHIER), 2);
    EXPECT_EQ(w.Balance(), 1000);
    EXPECT_EQ(w.Ads().m_RewardedShows, 0);
    EXPECT_EQ(w.Journal().Count("upgrade_bought"), 0);
}

TEST_F(UpgradePanelTest, ARewardedPurchaseRaisesTheLevelAndKeepsTheBalance) {
    w.SetBalance(10);
    w.Panel().ShowPopup();
    TabPanelItemUI& a = w.Item(0, 0);
    ASSERT_EQ(a.ShownOffer(), Offer::Rewarded);
    a.RVButton->Press();
    EXPECT_EQ(w.Ads().m_RewardedShows, 1);
    EXPECT_EQ(w.Ads().m_LastPlacement, "RV_Upgrade_HAIRCUT_FEMALE");
    EXPECT_EQ(w.Level(A), 1) << "nothing until the advert rewards";
    // The event stands for the advert's reward callback, and the level rises when it fires. The
    // journal then records a price of 0, as no coins were taken.
    Quillon::HyperCasual::OrvexSDK::VideoSuccessEvent.Invoke();
    EXPECT_EQ(w.Level(A), 2);
    EXPECT_EQ(w.Balance(), 10);
    EXPECT_FLOAT_EQ(w.Config(0).Progress, 1.f / 6.f);
    ASSERT_EQ(w.Journal().Count("upgrade_bought"), 1);
    const nlohmann::json entry = w.LastEntry("upgrade_bought");
    EXPECT_EQ(entry["with"], "rewarded");
    EXPECT_EQ(entry["price"], 0);
    EXPECT_EQ(entry["level"], 2);

    a.RVButton->Press();
    Quillon::HyperCasual::OrvexSDK::VideoCancelEvent.Invoke();
    EXPECT_EQ(w.Level(A), 2) << "an advert closed early grants nothing";
}

TEST_F(UpgradePanelTest, RewardedPlacementsNameTheUpgradable) {
    for (Upgradable u : kAllUpgradables)
        EXPECT_EQ(UpgradePurchase::RewardedPlacement(u), "RV_Upgrade_" + std::string(kUpgradableNames.ToName(u)));
    EXPECT_EQ(UpgradePurchase::RewardedPlacement(Upgradable::STYLIST_1), "RV_Upgrade_STYLIST_1");
}

// A rewarded purchase in a tab without levels must not cap the item as if it had levels.
TEST_F(UpgradePanelTest, ARewardedPurchaseInAPlainTabLeavesTheItemBuyable) {
    // Two raises bring STACK_SIZE to level 3, so the advert's one level lands on 4, where a levels
    // tab would cap it. Checking again after 1.2 seconds also catches a cap that arrives late,
    // once a level-up animation would have ended.
    w.Upgrades().IncrementUpgradableLevel(Upgradable::STACK_SIZE);
    w.Upgrades().IncrementUpgradableLevel(Upgradable::STACK_SIZE);
    w.Brain().ChangeTab(w.Tab(1));
    w.SetBalance(100);
    TabPanelItemUI& stack = w.Item(1, 1);
    w.Brain().HandleForceUpdate(stack);
    Quillon::HyperCasual::OrvexSDK::VideoSuccessEvent.Invoke();
    ASSERT_EQ(w.Level(Upgradable::STACK_SIZE), 4) << "level 4 = N + 1 would be a cap in a levels tab";
    EXPECT_TRUE(CoinLive(stack));
    w.Seconds(1.2f);
    EXPECT_TRUE(CoinLive(stack));
    EXPECT_FALSE(stack.m_ProgressBar->GetGameObject().ActiveSelf());
}

TEST_F(UpgradePanelTest, TooFewCoinsBuyNothingButStillOfferAnInterstitial) {
    w.SetBalance(4);
    w.Seconds(61);  // past the facade's spacing
    // The call goes straight to the brain, since an item 6 coins short has no live coin button.
    // The interstitial is tied to the attempt and not to its success.
    w.Brain().HandleUpgrade(w.Item(0, 0));
    EXPECT_EQ(w.Level(A), 1);
    EXPECT_EQ(w.Balance(), 4);
    EXPECT_EQ(w.Ads().m_InterstitialShows, 1);
    EXPECT_FLOAT_EQ(w.Config(0).TabPanelUI->PanelProgress(), 0.f) << "no level-up animation without a purchase";
}

TEST_F(UpgradePanelTest, CoinsEarnedWhileThePanelIsOpenLightTheButtons) {
    Buy(0, 3);  // A is capped for this panel level
    w.SetBalance(5);
    EXPECT_EQ(w.Item(0, 1).ShownOffer(), Offer::Rewarded);
    w.SetBalance(100);
    EXPECT_TRUE(CoinLive(w.Item(0, 1)));
    EXPECT_FALSE(w.Item(0, 0).CoinButton->m_Interactable) << "a capped item stays capped";
    w.Panel().HidePopup();
    // The items keep their last painted state while the panel is closed, so B still looks buyable
    // with 0 coins until the next ShowPopup.
    w.SetBalance(0);
    EXPECT_TRUE(CoinLive(w.Item(0, 1))) << "a closed panel is painted when it opens";
}

TEST_F(UpgradePanelTest, ChangingTabsShowsOnePageAndGrowsItsButton) {
    TabButtonUI& first = w.Tab(0);
    TabButtonUI& second = w.Tab(1);
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(first.GetGameObject().GetTransform().LocalScale().x, 1.2f);
    w.Brain().ChangeTab(second);
    w.Seconds(0.5f);
    EXPECT_EQ(w.Brain().m_ActiveTab.Get(), &second);
    EXPECT_FALSE(w.Config(0).TabPanelUI->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.Config(1).TabPanelUI->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(first.GetGameObject().GetTransform().LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(second.GetGameObject().GetTransform().LocalScale().x, 1.2f);
    EXPECT_FALSE(w.Config(1).TabPanelUI->m_ProgressBar->GetGameObject().ActiveSelf());
}

// The salon's own way in: a finger on the coin button's rectangle on screen buys the level.
TEST_F(UpgradePanelTest, AFingerTapOnTheCoinButtonBuysOneLevel) {
    TabPanelItemUI& a = w.Item(0, 0);
    ASSERT_EQ(a.ShownOffer(), Offer::Coins);
    w.Seconds(0.5f);  // the tab button's grow tween has ended
    // Tap reads the rectangle once and aims at its middle, so the element has to be at rest when
    // it is called.
    w.Tap(a.CoinButton->GetGameObject());
    EXPECT_EQ(w.Level(A), 2);
    EXPECT_EQ(w.Balance(), 990);
    ASSERT_EQ(w.Journal().Count("upgrade_bought"), 1);

    w.Tap(w.Tab(1).GetGameObject());
    EXPECT_EQ(w.Brain().m_ActiveTab.Get(), &w.Tab(1)) << "a tapped tab becomes the active one";
    w.Tap(w.Item(1, 1).CoinButton->GetGameObject());
    EXPECT_EQ(w.Level(Upgradable::STACK_SIZE), 2);
    w.Tap(w.Panel().m_CloseButton->GetGameObject());
    EXPECT_FALSE(w.Panel().IsShown());
}

}  // namespace
}  // namespace PanelTesting
