#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/EngineSetup.h"
#include "engine/services/DisplaySettings.h"
#include "idle_arcade/MapMaker.h"

namespace {

std::filesystem::path FreshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("salon-content-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

std::unique_ptr<Engine::Runtime> ShippedGame(const std::string& name) {
    Engine::RuntimeConfig config;
    config.seed = 5;
    config.dataDirectory = FreshDataDir(name);
    config.contentDirectory = std::filesystem::path(SALON_SOURCE_DIR) / "content";
    std::string error;
    auto rt = Salon::CreateEngine(config, error);
    EXPECT_TRUE(rt) << error;
    return rt;
}

}  // namespace

TEST(ShippedContent, EveryBuiltSceneLoadsWithTheRealSetup) {
    auto rt = ShippedGame("every");
    ASSERT_TRUE(rt);
    ASSERT_GE(rt->Scenes().GetBuildList().Count(), 2u);
    for (size_t i = 0; i < rt->Scenes().GetBuildList().Count(); ++i) {
        std::string error;
        EXPECT_TRUE(rt->Scenes().LoadSceneNow(static_cast<int>(i), &error)) << error;
        rt->RunFrames(3);
    }
}

TEST(ShippedContent, TheSplashLoadsTheSalonAfterHalfASecondOfGameTime) {
    auto rt = ShippedGame("splash");
    ASSERT_TRUE(rt);
    std::string error;
    ASSERT_TRUE(rt->Scenes().LoadSceneNow(0, &error)) << error;
    rt->GetClock().SetTimeScale(0.5f);  // the wait is in game time
    rt->RunSeconds(0.95);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Splash");
    rt->RunSeconds(0.15);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Salon");
    auto* maker = rt->FindObjectOfType<Tarvo::Tech::IdleArcade::MapMaker>();
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(maker->LastError(), "");
    EXPECT_GE(maker->MapTilesOrdered().size(), 16u);
}

TEST(ShippedContent, InAWindowTheSplashIsTimedFromItsFirstDrawnFrame) {
    auto rt = ShippedGame("splash-window");
    ASSERT_TRUE(rt);
    auto* display = rt->GetSystem<Engine::DisplaySettings>();
    ASSERT_NE(display, nullptr);
    display->SetPresentsFrames(true);
    std::string error;
    ASSERT_TRUE(rt->Scenes().LoadSceneNow(0, &error)) << error;
    rt->RunSeconds(2);  // a slow first frame: nothing has been seen yet
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Splash");
    display->NoteFramePresented();
    rt->RunSeconds(0.45);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Splash");
    rt->RunSeconds(0.1);
    EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Salon");
}
