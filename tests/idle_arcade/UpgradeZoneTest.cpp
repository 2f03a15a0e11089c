/*
 * Loads a small salon scene from JSON and checks that standing in a floor zone opens the matching
 * upgrade panel and moves the camera, with panels that do nothing but count their calls. The
 * fixture registers the component types, writes the upgrade config, loads the scene and runs one
 * step, and the tests then find objects by their scene names. Control runs from a zone to the
 * manager's panel configs, and from there to a panel and to the camera switcher, whose current
 * camera the tests read back.
 */
#include <gtest/gtest.h>

#include "UpgradeTestWorld.h"
#include "engine/services/ServiceComponents.h"
#include "fixtures/SceneFixture.h"
#include "foundation/RegistryComponents.h"
#include "idle_arcade/UpgradeComponents.h"
#include "idle_arcade/UpgradeZone.h"
#include "screens/CameraSwitcher.h"
#include "screens/ScreensComponents.h"

using namespace UpgradeTesting;

namespace {

// It moves no camera and draws nothing, so a camera change seen in a test comes from the code
// around the panel.
class CountingPanel : public IUpgradePanel {
public:
    void Init(UpgradeManager&) override { ++m_Inits; }
    void ShowPopup() override { ++m_Shows; }
    void HidePopup() override { ++m_Hides; }
    int m_Inits = 0, m_Shows = 0, m_Hides = 0;
};

}  // namespace

// A whole scene as the salon writes it: the registry with its managers and panels, and the
// zones on the floor that open the panels while the player stands in them.
class UpgradeZoneTest : public ::testing::Test {
protected:
    // The order matters: the scene names its components by type string, so the types must be
    // registered before Load, and the config file must exist before a manager that refers to it is
    // loaded.
    void SetUp() override {
        auto& registry = m_Fx.Runtime().Components();
        Tarvo::Tech::RegisterRegistryComponents(registry);
        RegisterUpgradeComponents(registry);
        Engine::RegisterServiceComponents(registry);
        Tarvo::Tech::RegisterScreensComponents(registry);
        registry.Register<CountingPanel>("CountingPanel");
        m_Fx.Runtime().AddSystem<Engine::StorageService>(m_Fx.Runtime());
        // This is the only entry, so HAIRCUT_FEMALE, which a test below raises by a level, has no
        // config of its own here.
        m_Fx.Write("config/UpgradeData.json", R"({"UpgradeConfigs": [
            {"Upgradable": "STYLIST_1", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear",
             "GrowthRate": 1, "LinearRate": 5, "MaxUpgradeLevel": 4}]})");
        // Panel types and cameras are written by name in one entry and by number in the other, so
        // both spellings are exercised: 1 has to mean HAIRSTYLES and 2 HairstyleUpgradeCamera for
        // the zone test to pass. The panel refs point to objects that come later in the list.
        ASSERT_TRUE(m_Fx.Load(R"({"objects": [
            {"name": "TarvoSDK", "components": [{"type": "TarvoSDK"}], "children": [
              {"name": "DBManager", "components": [{"type": "DBManager"}]},
              {"name": "UpgradeManager", "components": [{"type": "UpgradeManager",
                "m_UpgradeData": "config/UpgradeData",
                "m_PanelConfigs": [
                  {"PanelType": "STYLISTS", "Panel": {"ref": "stylists"}, "CameraToFocus": "StylistUpgradeCamera"},
                  {"PanelType": 1, "Panel": {"ref": "hairstyles"}, "CameraToFocus": 2}]}]}]},
            {"id": "rig0", "name": "Default Rig", "components": [{"type": "CameraRig"}]},
            {"id": "rig1", "name": "Stylist Rig", "components": [{"type": "CameraRig"}]},
            {"id": "rig2", "name": "Hairstyle Rig", "components": [{"type": "CameraRig"}]},
            {"name": "Cameras", "components": [{"type": "CameraSwitcher", "m_Configs": [
              {"VCam": {"ref": "rig0"}, "Camera": 0}, {"VCam": {"ref": "rig1"}, "Camera": 1},
              {"VCam": {"ref": "rig2"}, "Camera": 2}]}]},
            {"id": "stylists", "name": "Stylists Panel", "components": [{"type": "CountingPanel"}]},
            {"id": "hairstyles", "name": "Hairstyles Panel", "components": [{"type": "CountingPanel"}]},
            {"name": "Stylist Station", "components": [{"type": "UpgradeZone", "ItemId": 4,
              "m_CurrentState": 1, "m_UpgradePanelType": "STYLISTS"}]},
            {"name": "Hairstyle Station", "components": [{"type": "UpgradeZone", "ItemId": 5,
              "m_CurrentState": 1, "m_UpgradePanelType": "HAIRSTYLES"}]},
            {"name": "Handler", "components": [{"type": "UpgradesHandler", "m_HaircutBaseCost": 25}]}
        ]})"))
            << m_Fx.Error();
        m_Fx.Step();
    }
    void TearDown() override {
    }
    Cameras CurrentCamera() const {
        // A missing switcher and a switcher with no camera chosen both read as DefaultCamera. A
        // test that expects the default should therefore first assert that the switcher exists.
        auto* switcher = CameraSwitcher::Instance();
        return switcher && switcher->CurrentCamera() ? *switcher->CurrentCamera() : Cameras::DefaultCamera;
    }

    // Declared before m_Fx because the fixture's initializer uses its path; being destroyed in
    // reverse order, the directory also outlives the runtime that works in it.
    TempDir m_Data;
    SceneFixture m_Fx{Engine::RuntimeConfig{.dataDirectory = m_Data.Path()}};
};

TEST_F(UpgradeZoneTest, TheSceneWiresManagerPanelsAndHandler) {
    auto* manager = m_Fx.Get<UpgradeManager>("UpgradeManager");
    ASSERT_TRUE(manager && manager->IsInitialised());
    // With no level bought the cost is the StartingCost of 10 from the file written in SetUp.
    EXPECT_FLOAT_EQ(manager->GetCostOfUpgradeFor(Upgradable::STYLIST_1), 10.f);
    EXPECT_EQ(m_Fx.Get<CountingPanel>("Stylists Panel")->m_Inits, 1);
    EXPECT_EQ(m_Fx.Get<CountingPanel>("Hairstyles Panel")->m_Inits, 1);

    auto* handler = UpgradesHandler::Instance();
    ASSERT_TRUE(handler);
    // The scene gives the handler a base cost and no manager, so this link is made at run time.
    EXPECT_EQ(handler->m_UpgradeManager.Get(), manager);
    manager->IncrementUpgradableLevel(Upgradable::HAIRCUT_FEMALE);
    // One level lifts the price from the scene's base of 25 to 35, which shows that the handler
    // follows the manager's levels.
    EXPECT_EQ(handler->FemaleCustomer_GetHaircutCost(), 35);
}

TEST_F(UpgradeZoneTest, StandingInAZoneOpensItsPanelAndLeavingClosesIt) {
    auto* stylistZone = m_Fx.Get<UpgradeZone>("Stylist Station");
    auto* hairstyleZone = m_Fx.Get<UpgradeZone>("Hairstyle Station");
    auto* stylists = m_Fx.Get<CountingPanel>("Stylists Panel");
    auto* hairstyles = m_Fx.Get<CountingPanel>("Hairstyles Panel");
    ASSERT_TRUE(stylistZone && hairstyleZone && stylists && hairstyles);
    EXPECT_EQ(stylistZone->m_UpgradeManager.Get(), m_Fx.Get<UpgradeManager>("UpgradeManager"));

    ASSERT_TRUE(CameraSwitcher::Instance());
    EXPECT_EQ(CurrentCamera(), Cameras::DefaultCamera);

    stylistZone->BeginZoneInteraction();
    EXPECT_EQ(stylists->m_Shows, 1);
    EXPECT_EQ(hairstyles->m_Shows, 0);
    EXPECT_EQ(CurrentCamera(), Cameras::StylistUpgradeCamera);
    stylistZone->EndZoneInteraction();
    EXPECT_EQ(stylists->m_Hides, 1);
    // HidePopup of the counting panel leaves the camera alone, so it stays where the zone put it.
    EXPECT_EQ(CurrentCamera(), Cameras::StylistUpgradeCamera) << "the panel returns the camera itself";

    hairstyleZone->BeginZoneInteraction();
    EXPECT_EQ(CurrentCamera(), Cameras::HairstyleUpgradeCamera);
    hairstyleZone->EndZoneInteraction();
    EXPECT_EQ(hairstyles->m_Shows, 1);
    EXPECT_EQ(hairstyles->m_Hides, 1);
    // Still one: the visit to the other zone did not reach this panel.
    EXPECT_EQ(stylists->m_Shows, 1);
}

TEST_F(UpgradeZoneTest, DebugOpeningLeavesTheCameraAlone) {
    auto* manager = m_Fx.Get<UpgradeManager>("UpgradeManager");
    // The manager is called directly with no zone involved; the panel opens as before but its
    // configured camera is not applied.
    manager->DebugShowPopup(UpgradeManager::PanelType::STYLISTS);
    EXPECT_EQ(m_Fx.Get<CountingPanel>("Stylists Panel")->m_Shows, 1);
    EXPECT_EQ(CurrentCamera(), Cameras::DefaultCamera);
    manager->DebugHidePopup(UpgradeManager::PanelType::STYLISTS);
    EXPECT_EQ(m_Fx.Get<CountingPanel>("Stylists Panel")->m_Hides, 1);
}
