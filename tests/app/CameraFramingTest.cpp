#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/EngineSetup.h"
#include "engine/base/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraRig.h"
#include "engine/services/CameraService.h"
#include "engine/ui/UISystem.h"
#include "salon/CameraProjection.h"
#include "screens/CameraSwitcher.h"

namespace {

using Tarvo::Tech::Cameras;

// The shipped salon with the real setup, on a fresh save.
class CameraFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto data = std::filesystem::temp_directory_path() /
                          ("salon-camera-framing-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data);
        Engine::RuntimeConfig config;
        config.seed = 5;
        config.dataDirectory = data;
        config.contentDirectory = std::filesystem::path(SALON_SOURCE_DIR) / "content";
        std::string error;
        rt = Salon::CreateEngine(config, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->Scenes().LoadSceneNow("Salon", &error)) << error;
        rt->RunFrames(3);
        cameras = rt->GetSystem<Engine::CameraService>();
        switcher = Tarvo::Tech::CameraSwitcher::Instance();
        player = rt->Find("Player");
        ASSERT_TRUE(cameras && switcher && player && cameras->MainCamera());
    }

    Engine::Vector2 Screen() const { return rt->GetSystem<Engine::UISystem>()->ScreenSize(); }

    // Where the player shows, in pixels of the screen, with its depth in z.
    Engine::Vector3 PlayerOnScreen() const {
        return Tarvo::Tech::CameraProjection::WorldToScreenPoint(*cameras->MainCamera(), player->GetTransform().Position(),
                                                                Screen());
    }

    // Switches and checks the player's projection at every step until the blend ends; returns the steps.
    int SwitchAndWatch(Cameras camera, const std::string& what) {
        switcher->SwitchCameraPermanent(camera);
        int steps = 0;
        do {
            rt->Step();
            ++steps;
            const Engine::Vector3 p = PlayerOnScreen();
            const Engine::Vector2 s = Screen();
            EXPECT_GT(p.z, 0.f) << what << " step " << steps;
            EXPECT_TRUE(p.x >= 0 && p.x <= s.x && p.y >= 0 && p.y <= s.y)
                << what << " step " << steps << ": the player shows at " << p.x << "," << p.y << " of " << s.x << "x" << s.y;
        } while (cameras->IsBlending() && steps < 600);
        return steps;
    }

    std::unique_ptr<Engine::Runtime> rt;
    Engine::CameraService* cameras = nullptr;
    Tarvo::Tech::CameraSwitcher* switcher = nullptr;
    Engine::GameObject* player = nullptr;
};

TEST_F(CameraFramingTest, EveryCameraSwitchBlendsWithThePlayerInsideTheFrameAtEveryStep) {
    struct Case {
        Engine::Vector2 screen;
        Engine::Vector3 player;
    };
    // The window's landscape, a phone held upright, the smallest window; the player at the
    // entry, in the far corners and beside the counter, away from what the rigs look at.
    const Case cases[] = {
        {{1280, 720}, {0, 0, 0}},    {{1280, 720}, {11, 0, 11}},  {{1280, 720}, {-11, 0, -11}},
        {{720, 1280}, {11, 0, -11}}, {{720, 1280}, {-11, 0, 11}}, {{320, 240}, {-9, 0, -5}},
    };
    const Cameras rigs[] = {Cameras::PlayerWorkingCamera,    Cameras::MoneyCollectionCamera, Cameras::UpgradeUnlockCamera,
                            Cameras::SecondUpgradeUnlockCamera, Cameras::HairstyleUpgradeCamera, Cameras::StylistUpgradeCamera};
    const float blendSteps = switcher->m_BlendTime / rt->GetClock().FixedDeltaTime();
    for (const Case& c : cases) {
        rt->GetSystem<Engine::UISystem>()->SetScreenSize(c.screen);
        player->GetTransform().SetPosition(c.player);
        rt->RunSeconds(1.5);  // the default view settles on the player
        for (Cameras rig : rigs) {
            const std::string what = std::string(Tarvo::Tech::kCamerasNames.ToName(rig)) + " with the player at " +
                                     std::to_string(c.player.x) + "," + std::to_string(c.player.z) + " on " +
                                     std::to_string(static_cast<int>(c.screen.x)) + "x" +
                                     std::to_string(static_cast<int>(c.screen.y));
            // Eased over the switcher's blend time there and back, never a cut.
            EXPECT_NEAR(SwitchAndWatch(rig, "to " + what), blendSteps, 2) << what;
            EXPECT_NEAR(SwitchAndWatch(Cameras::DefaultCamera, "back from " + what), blendSteps, 2) << what;
        }
    }
}

TEST_F(CameraFramingTest, CharactersAtTheEdgeOfAWideFrameLeanLittle) {
    // A character at the side of the frame is seen this far off the view's axis, and leans as much.
    const float aspect = 16.f / 9.f;
    for (Engine::CameraRig* rig : rt->FindObjectsOfType<Engine::CameraRig>()) {
        const float halfWidth = std::atan(std::tan(rig->m_FieldOfView * 0.5f * Engine::Mathf::Deg2Rad) * aspect);
        EXPECT_LE(halfWidth * Engine::Mathf::Rad2Deg, 26.f) << rig->GetGameObject().Name();
    }
}

}  // namespace
