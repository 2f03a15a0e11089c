/*
 * Checks the salon's money, from the stored balance to the coins that fly across the screen. A
 * second SalonRun over the same directories stands for a restart and reads what the first one
 * left, so the earlier run is closed by its scope before the next opens. CurrencyManager holds the
 * balance; the label and the mover that AddDisplay sets up react to it, and the mover draws its
 * coins from a pool that is ready once the runtime has stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Constants.h"
#include "salon/BillFlight.h"
#include "salon/CoinsCount.h"
#include "salon/CurrencyItem.h"
#include "salon/CurrencyMover.h"
#include "salon/ObjectPool.h"
#include "tests/salon/SalonRun.h"
#include "tests/screens/LabelText.h"

namespace {

using namespace SalonTesting;

class Money : public ::testing::Test {
protected:
    // The template must be on disk before a SalonRun starts. dirs is a member, so it exists before
    // this body runs, and the runs are made later, in the test bodies. AddDisplay asks the
    // template library for "Coin", the name given here.
    Money() { dirs.content.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "CurrencyItem"}]})"); }

    // The salon's money display: a camera, a coin panel at the top of the screen with its label,
    // and the mover with one pool of coins.
    struct Display {
        Engine::GameObject* panel;
        Engine::Text* label;
        CurrencyMover* mover;
    };
    static Display AddDisplay(Engine::Runtime& rt) {
        Engine::GameObject& camera = rt.CreateGameObject("MainCamera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 20, -20});
        camera.GetTransform().SetEulerAngles({45, 0, 0});
        camera.AddComponent<Engine::Camera>();
        rt.CreateGameObject("GameManager").AddComponent<GameManager>();

        Engine::GameObject& canvas = rt.CreateGameObject("Canvas");
        Engine::RectTransform::Require(canvas);
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& panel = rt.CreateGameObject("CoinPanel", &canvas);
        auto& rect = Engine::RectTransform::Require(panel);
        // Both anchors sit at the middle of the top edge, so the position set next is measured
        // from there: -100 puts the panel 100 units below the top.
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.m_AnchoredPosition = {0, -100};
        auto& label = panel.AddComponent<Engine::Text>();

        Engine::GameObject& moverObject = rt.CreateGameObject("CurrencyMover");
        auto& mover = moverObject.AddComponent<CurrencyMover>();
        CurrencyMover::Config config;
        config.Currency = Currency::COINS;
        config.CurrencyPrefab = rt.GetSystem<Engine::TemplateLibrary>()->Get("Coin");
        config.CurrencyCountText = label;
        // The mover gets its settings after AddComponent but before the caller steps the runtime.
        // Callers step once before they read the label or count the pool.
        mover.m_Configs = {config};
        mover.m_PoolParent = rt.CreateGameObject("CoinPool");
        mover.m_CoinPanel = panel;
        return {&panel, &label, &mover};
    }

    SalonDirs dirs;
};

TEST_F(Money, BalanceChangesAreSavedAndReadBackAfterARestart) {
    {
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        CurrencyManager& money = run.Manager<CurrencyManager>();
        EXPECT_EQ(money.GetCurrencyCount(Currency::COINS), 0) << "a fresh install has no coins";
        // Starts at -1, which the first change cannot produce, so a listener that was not called
        // fails the check for 45.
        int announced = -1;
        auto sub = money.OnCurrencyCountChanged.Subscribe([&](Currency, int balance) { announced = balance; });
        money.IncrementCurrencyCountBy(Currency::COINS, 45);
        EXPECT_EQ(announced, 45);
        money.IncrementCurrencyCountBy(Currency::COINS, 30);
        money.ReduceCurrencyCountBy(Currency::COINS, 20);
        EXPECT_EQ(money.GetCurrencyCount(Currency::COINS), 55);
        EXPECT_EQ(run.Prefs().GetInt("KEY_PREFIX_CURRENCY_MANAGER_CURRENCY_COUNT_COINS"), 55);
        // A spend stands with the save file's next commit (what it bought goes there); quitting makes one.
        run.Runtime().Quit();
    }
    {
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        EXPECT_EQ(run.Manager<CurrencyManager>().GetCurrencyCount(Currency::COINS), 55);
        // A reduction does not stop at zero: 55 - 60 leaves -5, and the next run reads that back.
        // Whether the player can afford something is for the caller to check.
        run.Manager<CurrencyManager>().ReduceCurrencyCountBy(Currency::COINS, 60);
        EXPECT_EQ(run.Manager<CurrencyManager>().GetCurrencyCount(Currency::COINS), -5) << "spenders check first";
        run.Runtime().Quit();
    }
    {
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        EXPECT_EQ(run.Manager<CurrencyManager>().GetCurrencyCount(Currency::COINS), -5);
        // In memory this makes -15, but the scope ends without Quit, so the run after it still
        // starts from -5.
        run.Manager<CurrencyManager>().ReduceCurrencyCountBy(Currency::COINS, 10);
    }  // stopped before any commit: the spend bought nothing that was kept
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    EXPECT_EQ(run.Manager<CurrencyManager>().GetCurrencyCount(Currency::COINS), -5);
}

TEST_F(Money, LabelShowsThePlainBalanceAtStartAndTheShortFormAfterAChange) {
    {
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        // No Quit follows, yet the next run starts with 1234: setting a balance is kept without a
        // later commit, where a reduction is not.
        run.Manager<CurrencyManager>().SetCurrencyCount(Currency::COINS, 1234);
    }
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Display display = AddDisplay(run.Runtime());
    run.Runtime().Step();
    EXPECT_EQ(Fixtures::LabelText(*display.label), "1234");
    // 1234 + 765 = 1999. The short form takes the whole part and the tenth as separate arguments,
    // here 1 and 9; rounding would have given 2 and 0.
    run.Manager<CurrencyManager>().IncrementCurrencyCountBy(Currency::COINS, 765);
    EXPECT_EQ(Fixtures::LabelText(*display.label), "number_thousands_decimal(1, 9)") << "the salon label cuts, it does not round";
}

TEST_F(Money, CoinsCountRoundsToTheNearestTenth) {
    struct Case {
        int coins;
        const char* text;
    };
    // 999 stays plain and 1000 is the first to take a unit. 12345 is 12.345 thousands and shows
    // 12.3K, while 1999 is 1.999 thousands and rounds up to 2.0K. The count goes in by pointer, so
    // null can stand for having no count and gives the placeholder.
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1.0K"}, {1500, "1.5K"}, {1999, "2.0K"},
                          {12345, "12.3K"}, {1000000, "1.0M"}, {1999999, "2.0M"}};
    for (const Case& c : cases) EXPECT_EQ(CoinsCount::CoinText(&c.coins), c.text) << c.coins;
    EXPECT_EQ(CoinsCount::CoinText(nullptr), "<50>");
}

TEST_F(Money, CoinsCountFollowsTheGameManagersCoinCount) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Engine::GameObject& labelObject = run.Runtime().CreateGameObject("Coins");
    auto& label = labelObject.AddComponent<Engine::Text>();
    auto& count = labelObject.AddComponent<CoinsCount>();
    count.m_CoinText = label;
    run.Runtime().Step();
    EXPECT_EQ(Fixtures::LabelText(label), "<50>") << "no game manager yet";

    GameController::Instance()->SetCoinCount(1500);
    // Switching the object off and on makes the label attach again; at the first step it showed
    // its placeholder. The next count then reaches it, and 1999999 rounds to 2 and 0.
    labelObject.SetActive(false);
    labelObject.SetActive(true);
    GameController::Instance()->SetCoinCount(1999999);
    EXPECT_EQ(Fixtures::LabelText(label), "number_millions_decimal(2, 0)");
    labelObject.SetActive(false);
    GameController::Instance()->SetCoinCount(5);
    EXPECT_EQ(Fixtures::LabelText(label), "number_millions_decimal(2, 0)") << "a disabled label does not listen";
}

TEST_F(Money, DevelopmentKeysDoNothingUnlessTurnedOn) {
    struct Case {
        const char* what;
        bool enabled;
        char key;
        bool handled;
        int coinsAfter;
        bool keptOtherKey;
    };
    // The cases share one pair of directories, so the loop sets the balance to 10 and the other
    // key to 3 each time. With the flag on, C adds 100 (10 to 110), and X, accepted here in lower
    // case, removes the other key but leaves the balance at 10.
    const Case cases[] = {
        {"C in a player's build", false, 'C', false, 10, true},
        {"X in a player's build", false, 'X', false, 10, true},
        {"C in development", true, 'C', true, 110, true},
        {"X in development", true, 'x', true, 10, false},
        {"another key in development", true, 'Z', false, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        CurrencyManager& money = run.Manager<CurrencyManager>();
        EXPECT_FALSE(money.m_EnableDevelopmentShortcuts) << "off by default";
        money.SetCurrencyCount(Currency::COINS, 10);
        run.Prefs().SetInt(Constants::KEY_COIN_COUNT, 3);
        money.m_EnableDevelopmentShortcuts = c.enabled;
        EXPECT_EQ(money.HandleDevelopmentKey(c.key), c.handled);
        EXPECT_EQ(money.GetCurrencyCount(Currency::COINS), c.coinsAfter);
        EXPECT_EQ(run.Prefs().HasKey(Constants::KEY_COIN_COUNT), c.keptOtherKey);
    }
}

TEST_F(Money, PayoutFliesPooledCoinsToThePanelAndBack) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Display display = AddDisplay(run.Runtime());
    Engine::GameObject& counter = run.Runtime().CreateGameObject("CounterMoney");
    counter.GetTransform().SetPosition({0, 0, 10});
    run.Runtime().Step();
    // Held by reference, so the later counts see coins leave and return. The size check is an
    // ASSERT because the counts below mean nothing without a full pool.
    const auto& pool = display.mover->m_Configs[0].PoolList;
    ASSERT_EQ(pool.size(), static_cast<size_t>(ObjectPool::kCoinPoolSize));
    EXPECT_EQ(ObjectPool::CountFree(pool), ObjectPool::kCoinPoolSize);

    CurrencyManager& money = run.Manager<CurrencyManager>();
    // 40 coins with a wait after each third one make 13 waits, which fit in the quarter second
    // that follows. That leaves 10 free, fewer than the 30 the next payout asks for.
    money.MoveToCanvas(Currency::COINS, counter, 40);
    run.RunFor(0.25);  // one frame per wait after every third coin
    EXPECT_EQ(ObjectPool::CountFree(pool), 10);
    money.MoveToCanvas(Currency::COINS, counter, 30);
    run.RunFor(0.1);
    EXPECT_EQ(ObjectPool::CountFree(pool), 0) << "a payout with 40 coins in flight uses the 10 left and stops";

    run.RunFor(3);
    EXPECT_EQ(ObjectPool::CountFree(pool), ObjectPool::kCoinPoolSize) << "every coin came back to the pool";
    EXPECT_GE(run.System<Engine::HapticsService>().Played().Size(), 1u) << "landing coins vibrate";

    // The opposite direction uses the same pool: 5 coins are out shortly after the call and back
    // within 3 seconds.
    money.MoveFromCanvas(Currency::COINS, counter, 5);
    run.RunFor(0.1);
    EXPECT_EQ(ObjectPool::CountFree(pool), ObjectPool::kCoinPoolSize - 5);
    run.RunFor(3);
    EXPECT_EQ(ObjectPool::CountFree(pool), ObjectPool::kCoinPoolSize);
}

TEST_F(Money, MoverLeavesTheManagerWhenDestroyed) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Display display = AddDisplay(run.Runtime());
    run.Runtime().Step();
    CurrencyManager& money = run.Manager<CurrencyManager>();
    EXPECT_EQ(money.m_CurrencyMover.Get(), display.mover);
    run.Runtime().Destroy(display.mover->GetGameObject());
    // The step lets the destruction take effect before the manager's reference is tested.
    run.Runtime().Step();
    EXPECT_FALSE(money.m_CurrencyMover);
    money.IncrementCurrencyCountBy(Currency::COINS, 5);  // no mover: the balance still changes
    EXPECT_EQ(money.GetCurrencyCount(Currency::COINS), 5);
}

TEST_F(Money, BillHopsOntoItsPlaceholder) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Engine::GameObject& bill = run.Runtime().CreateGameObject("Bill");
    Engine::GameObject& place = run.Runtime().CreateGameObject("Place0");
    place.GetTransform().SetPosition({4, 1, -2});
    place.GetTransform().SetEulerAngles({0, 90, 0});
    BillFlight::FlyTo(bill, place);
    // Samples the bill in mid-hop, near kHopHeight above the placeholder's y of 1; the 0.5 margin
    // allows for where the frame falls on the arc. At 0.25 s in total it has landed and taken on
    // the placeholder's quarter turn.
    run.RunFor(0.1);
    EXPECT_NEAR(bill.GetTransform().Position().y, 1 + BillFlight::kHopHeight, 0.5f);
    run.RunFor(0.15);
    EXPECT_LT(Engine::Vector3::Distance(bill.GetTransform().Position(), {4, 1, -2}), 1e-3f);
    EXPECT_LT(Engine::Quaternion::Angle(bill.GetTransform().Rotation(), place.GetTransform().Rotation()), 0.1f);
}

}  // namespace
