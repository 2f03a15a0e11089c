/*
 * Checks that the storage service gets data to disk at the two moments a running game may be left:
 * loss of focus and quit. Each test drives a Runtime on its own folder, then opens the resulting
 * files through separate Preferences or FileStore objects with their own writer, so values cannot
 * come from the first service's memory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"

using namespace Engine;

namespace {
// Without shuffling, googletest's seed is 0 and the path repeats between runs, so leftovers are
// deleted first. The folder itself is not created here.
std::filesystem::path FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("salon-storage-") + name + "-" +
                                                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    return dir;
}
}  // namespace

TEST(StorageService, LosingFocusPutsEverythingOnDiskAndARestartReadsIt) {
    auto dir = FreshDir("focus");
    {
        Runtime rt(RuntimeConfig{.dataDirectory = dir});
        auto& storage = rt.AddSystem<StorageService>(rt);
        storage.GetPreferences().SetInt("KEY_COIN_COUNT", 42);
        storage.GetPreferences().Save();
        FileStore& save = storage.GetFileStore("gameData.es3");
        save.Save("STRING_CASHIER_KEY", true);
        save.StoreCachedFile();
        // The runtime is still alive here, so the checks below cannot be satisfied by a flush in
        // its destructor.
        rt.SetApplicationFocus(false);
        // On disk now: a second store on the same files sees the values without this one's help.
        StorageWriter other;
        Preferences prefs(dir / "preferences.dat", other);
        EXPECT_EQ(prefs.GetInt("KEY_COIN_COUNT"), 42);
        FileStore store(dir / "gameData.es3", other);
        store.LoadFileToCache();
        EXPECT_TRUE(store.Load<bool>("STRING_CASHIER_KEY", false));
    }
    {
        Runtime rt(RuntimeConfig{.dataDirectory = dir});
        auto& storage = rt.AddSystem<StorageService>(rt);
        EXPECT_EQ(storage.GetPreferences().GetInt("KEY_COIN_COUNT"), 42);
        EXPECT_TRUE(storage.GetFileStore("gameData.es3").Load<bool>("STRING_CASHIER_KEY", false));
    }
    std::filesystem::remove_all(dir);
}

TEST(StorageService, QuitSavesPendingPreferences) {
    auto dir = FreshDir("quit");
    {
        Runtime rt(RuntimeConfig{.dataDirectory = dir});
        auto& storage = rt.AddSystem<StorageService>(rt);
        storage.GetPreferences().SetString("localeLang", "ar");
        // No Save precedes this, so the quit path has to pick up a preference that was only set in
        // memory.
        rt.Quit();
    }
    StorageWriter writer;
    Preferences prefs(dir / "preferences.dat", writer);
    EXPECT_EQ(prefs.GetString("localeLang"), "ar");
    std::filesystem::remove_all(dir);
}
