#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "engine/storage/StorageWriter.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/MapTileUnlockTrigger.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradePurchase.h"
#include "idle_arcade/CurrencyManager.h"

// Money moves between two files written one after the other: the balance in the preferences, and
// what it bought (levels, prices paid into triggers) in the save file. Whatever instant the game
// stops at, the next start must find the coins either still held or in what they bought.
namespace {

using namespace Tarvo::Tech;
using namespace Tarvo::Tech::IdleArcade;
namespace fs = std::filesystem;

constexpr int kStartCoins = 1000;
constexpr int kTriggerPrice = 40;
constexpr int kTriggerId = 7;
constexpr int kFirstPrice = 50;  // each level costs 10 more

// The data folder as the disk holds it after every write the storage writer finishes, that is
// what a kill at any instant between two writes leaves; `held` stops the writer before its next write.
class DiskWatch {
public:
    explicit DiskWatch(fs::path data, fs::path copies) : m_Data(std::move(data)), m_Copies(std::move(copies)) {}

    Engine::StorageWriter::Disk Disk() {
        Engine::StorageWriter::Disk disk = Engine::StorageWriter::RealDisk();
        auto write = disk.write;
        disk.write = [this, write](const fs::path& path, std::string_view bytes, std::string& error) {
            while (held) {
                waiting = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            waiting = false;
            const bool ok = write(path, bytes, error);
            if (ok && recording) Copy();
            return ok;
        };
        return disk;
    }
    std::vector<fs::path> Copies() const {
        std::lock_guard lock(m_Mutex);
        return m_Made;
    }

    std::atomic<bool> recording{false};
    std::atomic<bool> held{false};
    std::atomic<bool> waiting{false};  // the writer is stopped in front of a write

private:
    void Copy() {
        std::lock_guard lock(m_Mutex);
        const fs::path to = m_Copies / std::to_string(m_Made.size());
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(m_Data))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
        m_Made.push_back(to);
    }

    fs::path m_Data, m_Copies;
    mutable std::mutex m_Mutex;
    std::vector<fs::path> m_Made;
};

UpgradeData Prices() {
    UpgradeData data;
    for (Upgradable u : kAllUpgradables) {
        UpgradeData::Config c;
        c.Upgradable = u;
        c.GrowthFunction = GrowthFunction::Linear;
        c.StartingCost = kFirstPrice;
        c.LinearRate = 10;
        c.MaxUpgradeLevel = 10;
        data.UpgradeConfigs.push_back(c);
    }
    return data;
}

// Coins spent on levels 1 .. level - 1 of one upgradable.
int PaidForLevel(int level) {
    int paid = 0;
    for (int l = 1; l < level; ++l) paid += kFirstPrice + 10 * (l - 1);
    return paid;
}

// One start of the game: storage, the managers of the registry and one unlock trigger.
class GameStart {
public:
    explicit GameStart(const fs::path& data, DiskWatch* watch = nullptr) {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        settings.storage = watch == nullptr;  // a watched disk comes with storage of its own
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = data, .contentDirectory = fs::path(SALON_SOURCE_DIR) / "content"},
            settings);
        Engine::Runtime& rt = *m_Runtime;
        if (watch) rt.AddSystem<Engine::StorageService>(rt, "preferences.dat", watch->Disk());
        Engine::GameObject& sdk = rt.CreateGameObject("TarvoSDK");
        sdk.SetActive(false);  // the managers join before the registry wakes and starts them
        m_DB = &rt.CreateGameObject("DBManager", &sdk).AddComponent<DBManager>();
        m_Currency = &rt.CreateGameObject("CurrencyManager", &sdk).AddComponent<CurrencyManager>();
        m_Upgrades = &rt.CreateGameObject("UpgradeManager", &sdk).AddComponent<UpgradeManager>();
        m_Upgrades->m_UpgradeData = Prices();
        sdk.AddComponent<TarvoSDK>();
        sdk.SetActive(true);
        m_Trigger = &rt.CreateGameObject("Trigger").AddComponent<MapTileUnlockTrigger>();
        m_Trigger->ItemId = kTriggerId;
        m_Trigger->BaseUnlockCost = kTriggerPrice;
        rt.Step();
    }
    ~GameStart() { m_Runtime.reset(); }

    int Coins() const { return m_Currency->GetCurrencyCount(Currency::COINS); }
    int Level(Upgradable u) const { return m_Upgrades->GetCurrentLevelForUpgradable(u); }
    int PaidIntoTrigger() const { return kTriggerPrice - m_Trigger->RemainingCost(); }
    // Coins held, paid in, or turned into levels: the same at every start.
    int Worth() const {
        int worth = Coins() + PaidIntoTrigger();
        for (Upgradable u : kAllUpgradables) worth += PaidForLevel(Level(u));
        return worth;
    }
    void Grant(int coins) { m_Currency->IncrementCurrencyCountBy(Currency::COINS, coins); }
    bool Buy(Upgradable u) { return UpgradePurchase(u).Execute(); }
    void Pay(int frames) {
        m_Trigger->StartUnlock();
        m_Runtime->RunFrames(frames);
    }
    void StepOff() { m_Trigger->EndUnlock(); }
    bool Flush() { return m_Runtime->GetSystem<Engine::StorageService>()->FlushAll(); }
    Engine::Runtime& Runtime() { return *m_Runtime; }
    DBManager& DB() { return *m_DB; }

private:
    std::unique_ptr<Engine::Runtime> m_Runtime;
    DBManager* m_DB = nullptr;
    CurrencyManager* m_Currency = nullptr;
    UpgradeManager* m_Upgrades = nullptr;
    MapTileUnlockTrigger* m_Trigger = nullptr;
};

TEST(PurchaseDurability, AStopBetweenAnyTwoWritesKeepsTheCoinsOrWhatTheyBought) {
    Fixtures::TempDir data, copies;
    DiskWatch watch(data.Path(), copies.Path());
    {
        GameStart run(data.Path(), &watch);
        run.Grant(kStartCoins);
        ASSERT_TRUE(run.Flush());
        watch.recording = true;

        run.Pay(10);  // ten coins, one a frame
        run.StepOff();
        ASSERT_TRUE(run.Flush());
        ASSERT_TRUE(run.Buy(Upgradable::CASHIER));  // the balance is written first, then the level
        ASSERT_TRUE(run.Flush());
        // A balance write stopped on its way to the disk, and a save file change queued behind it:
        // the purchase's level then reaches the disk before the balance it leaves.
        watch.held = true;
        run.Grant(1);
        while (!watch.waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        run.DB().SetPayload("KEY_OTHER", 1);
        run.DB().CommitDB();
        ASSERT_TRUE(run.Buy(Upgradable::STYLIST_1));
        ASSERT_TRUE(run.Buy(Upgradable::STYLIST_1));
        watch.held = false;
        ASSERT_TRUE(run.Flush());
        run.Pay(5);  // still on the trigger when the game ends without quitting
        EXPECT_EQ(run.Worth(), kStartCoins + 1);
    }
    const std::vector<fs::path> stops = watch.Copies();
    ASSERT_GE(stops.size(), 8u);
    for (const fs::path& stop : stops) {
        SCOPED_TRACE(stop.filename().string());
        int coins = 0;
        {
            GameStart after(stop);
            coins = after.Coins();
            // The grant of one coin may be lost with the writes after it; nothing else may.
            const int worth = after.Worth();
            EXPECT_TRUE(worth == kStartCoins || worth == kStartCoins + 1)
                << coins << " coins, " << after.PaidIntoTrigger() << " in the trigger, cashier level "
                << after.Level(Upgradable::CASHIER) << ", stylist level " << after.Level(Upgradable::STYLIST_1);
            ASSERT_TRUE(after.Flush());
        }
        EXPECT_EQ(GameStart(stop).Coins(), coins) << "the reconciled balance was stored";
    }
}

TEST(PurchaseDurability, QuittingOnATriggerKeepsWhatWasPaidIntoIt) {
    Fixtures::TempDir data;
    {
        GameStart run(data.Path());
        run.Grant(kStartCoins);
        run.Pay(12);
        EXPECT_EQ(run.PaidIntoTrigger(), 12);
        run.Runtime().Quit();  // the window's close, with no loss of focus first
    }
    GameStart after(data.Path());
    EXPECT_EQ(after.Coins(), kStartCoins - 12);
    EXPECT_EQ(after.PaidIntoTrigger(), 12) << "the price paid so far is committed at quit, not refunded";
}

TEST(PurchaseDurability, SavesWithoutALedgerKeepTheirBalance) {
    Fixtures::TempDir data;
    {
        // An earlier version's files: a balance and levels, no spent count and no ledger.
        Engine::Runtime rt(Engine::RuntimeConfig{.dataDirectory = data.Path()});
        auto& storage = rt.AddSystem<Engine::StorageService>(rt);
        storage.GetPreferences().SetInt(CurrencyManager::KeyFor(Currency::COINS), 321);
        storage.GetFileStore(DBManager::DB_FILE_NAME).Save("CASHIER", UpgradeManager::Payload{3});
        ASSERT_TRUE(storage.CommitAndFlushAll());
    }
    {
        GameStart run(data.Path());
        EXPECT_EQ(run.Coins(), 321);
        EXPECT_EQ(run.Level(Upgradable::CASHIER), 3);
        ASSERT_TRUE(run.Buy(Upgradable::CASHIER));
        EXPECT_EQ(run.Coins(), 321 - 70);
    }
    GameStart again(data.Path());
    EXPECT_EQ(again.Coins(), 321 - 70);
    EXPECT_EQ(again.Level(Upgradable::CASHIER), 4);
}

}  // namespace
