/*
 * Builds a small game scene for the panel tests and gives them short calls to read and drive it.
 * The constructor writes shipped templates and configuration through the scene fixture, loads a
 * scene that refers to them, puts one fake in place of the advert mechanisms and runs a frame.
 * After that the accessors walk from the panel to its brain, tabs and items; they dereference
 * without checks, so a test asserts Loaded() first. The inline table prices CASHIER at 50 coins
 * and the others at 10, with no growth per level.
 */
#pragma once
#include "fixtures/TestEngine.h"
// A scene for panel tests: the registry TarvoSDK with DBManager, CurrencyManager, UpgradeManager
// (an inline price table) and AdsManager, and a shipped panel template as its child, the way the
// salon ships it; UI, input, tweens, storage and the trace journal as the game runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/EventJournal.h"
#include "engine/services/StorageService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "fixtures/LogCapture.h"
#include "fixtures/SceneFixture.h"
#include "fixtures/TempDir.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/MultiTabUpgradePanel.h"
#include "idle_arcade/TabButtonUI.h"
#include "idle_arcade/TabPanelItemUI.h"
#include "idle_arcade/TabPanelUI.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradeMultiTabBrain.h"
#include "idle_arcade/UpgradesHandler.h"
#include "publisher_sdk/OrvexSDK.h"
#include "screens/CameraSwitcher.h"
#include "tests/idle_arcade/IdleArcadeKinds.h"
#include "tests/monetisation/AdsManagerTestFixture.h"

namespace PanelTesting {

using namespace Tarvo::Tech;
using namespace Tarvo::Tech::IdleArcade;
using Offer = TabPanelItemUI::Offer;
using Fixtures::LogCapture;

inline std::filesystem::path ShippedContent() { return std::filesystem::path(SALON_SOURCE_DIR) / "content"; }

// A file that cannot be opened gives an empty string, with no error raised here. Binary mode keeps
// the line endings as they are stored.
inline std::string ReadShipped(const std::string& relative) {
    std::ifstream in(ShippedContent() / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every price is 10 coins; the maxima make valid and invalid level schemes for N = 3.
inline const char* kPrices = R"({"UpgradeConfigs": [
    {"Upgradable": "CASHIER", "HasCost": true, "StartingCost": 50, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 2},
    {"Upgradable": "STYLIST_1", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 10},
    {"Upgradable": "STYLIST_2", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 8},
    {"Upgradable": "HAIRCUT_FEMALE", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 10},
    {"Upgradable": "HAIRCUT_MALE", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 10},
    {"Upgradable": "PLAYER", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 10},
    {"Upgradable": "HAIR_DYE", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 7},
    {"Upgradable": "STACK_SIZE", "HasCost": true, "StartingCost": 10, "GrowthFunction": "Linear", "GrowthRate": 1,
     "LinearRate": 0, "MaxUpgradeLevel": 10}]})";

// Tab 0 "LEVELS": HAIRCUT_FEMALE (A) and HAIRCUT_MALE (B), N = 3; tab 1 "PLAIN": CASHIER, STACK_SIZE.
inline const char* kTwoTabs = R"([
    {"Title": "LEVELS", "ShouldSupportLevels": true, "PanelConfig": {"ItemConfigs": [
       {"Upgradable": "HAIRCUT_FEMALE", "ItemTitle": "A", "SubTitle": "first",
        "IconsForLevel": {"Sprites": ["a1", "a2", "a3"]}},
       {"Upgradable": "HAIRCUT_MALE", "ItemTitle": "B", "SubTitle": "second", "HasMultipleSprites": false,
        "ItemIcon": "b"}]}},
    {"Title": "PLAIN", "PanelConfig": {"ItemConfigs": [
       {"Upgradable": "CASHIER", "ItemTitle": "Cashier", "SubTitle": "hire", "HasMultipleSprites": false},
       {"Upgradable": "STACK_SIZE", "ItemTitle": "Stack", "SubTitle": "carry", "HasMultipleSprites": false}]}}])";

// The defaults give two tabs, N = 3 and the inline prices. When shippedTabs is set, tabs and
// levelsPerItem have no effect, because the overrides that carry them are left out.
struct WorldOptions {
    // Pasted into the scene text as it stands, so it has to be a valid JSON array.
    std::string tabs = kTwoTabs;  // the panel's m_TabConfig
    int levelsPerItem = 3;
    // Has to name a template the constructor writes, and one that carries the MultiTabUpgradePanel
    // and UpgradeMultiTabBrain that the overrides and accessors look for.
    std::string panelTemplate = "UpgradePanel_Stylists";
    bool shippedTabs = false;  // keep the template's own tabs and the shipped price table
    std::filesystem::path dataDirectory;  // a folder of the test's own, to outlive the world; else a new one
};

inline WorldOptions OnData(const std::filesystem::path& dataDirectory) {
    WorldOptions options;
    options.dataDirectory = dataDirectory;
    return options;
}

class PanelWorld {
public:
    // Panels on a landscape screen, fingers and tweens; no effects.
    static Engine::RuntimeSettings Settings() {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.effects = settings.display = false;
        settings.screenSize = Engine::Vector2{1280, 720};
        return settings;
    }

    // The order matters: component kinds, templates and configuration have to be in place before
    // Load, since the scene text names them, and the fake mechanisms are attached to an SDK object
    // that exists after it. A failed load leaves the world half built, with m_Ads null.
    explicit PanelWorld(const WorldOptions& options = {})
        : m_Fx(Engine::RuntimeConfig{.dataDirectory = options.dataDirectory.empty() ? m_Data.Path()
                                                                                    : options.dataDirectory},
               Fixtures::Builder(Settings())) {
        Engine::Runtime& rt = m_Fx.Runtime();
        m_UI = rt.GetSystem<Engine::UISystem>();
        m_Input = rt.GetSystem<Engine::InputSystem>();
        m_Journal = &rt.AddSystem<Engine::EventJournal>(rt);
        RegisterKindsUpToIdleArcade(rt.Components());
        for (const char* t : {"UpgradeTabButton", "UpgradeTabPanel", "UpgradeTabItem", "UpgradePanel_Stylists",
                              "UpgradePanel_Hairstyles", "Zone_UpgradeBuilding_Stylists",
                              "Zone_UpgradeBuilding_Hairstyles", "Zone_UpgradeBuilding", "UpgradeListItem"})
            m_Fx.WriteTemplate(t, ReadShipped(std::string("templates/") + t + ".json"));
        m_Fx.Write("resources/Android/AndroidConfiguration.xml", ReadShipped("resources/Android/AndroidConfiguration.xml"));
        m_Fx.Write("config/UpgradeData.json", options.shippedTabs ? ReadShipped("config/UpgradeData.json") : kPrices);
        // A piece of JSON that starts with a comma, so it can follow the id of the template object
        // directly. It sets the tabs on the panel and N on the brain; left empty, the object stays
        // as its template defines it.
        const std::string overrides =
            options.shippedTabs ? ""
                                : R"(, "overrides": [{"type": "MultiTabUpgradePanel", "m_TabConfig": )" + options.tabs +
                                      R"(}, {"type": "UpgradeMultiTabBrain", "m_NumberOfLevelsForEachItem": )" +
                                      std::to_string(options.levelsPerItem) + "}]";
        // The panel is a child of TarvoSDK beside the managers, and its id is what the STYLISTS
        // entry of UpgradeManager refers to.
        m_Loaded = m_Fx.Load(R"({"objects": [
            {"name": "TarvoSDK", "components": [{"type": "TarvoSDK"}], "children": [
              {"name": "DBManager", "components": [{"type": "DBManager"}]},
              {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
              {"name": "UpgradeManager", "components": [{"type": "UpgradeManager", "m_UpgradeData": "config/UpgradeData",
                "m_PanelConfigs": [{"PanelType": "STYLISTS", "Panel": {"ref": "panel"}}]}]},
              {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
              {"template": ")" + options.panelTemplate + R"(", "id": "panel")" + overrides + R"(}]}]})");
        // ASSERT_TRUE cannot be used in a constructor, because it expands to a return with an
        // operand. The failure is recorded here, and tests stop on Loaded().
        EXPECT_TRUE(m_Loaded) << m_Fx.Error();
        if (!m_Loaded) return;
        if (auto* sdk = Quillon::HyperCasual::OrvexSDK::Instance()) {
            // One fake serves interstitial, rewarded and banner adverts, so a test finds the show
            // counts and the readiness switch in one object.
            m_Ads = &rt.CreateGameObject("FakeAdMechanisms", &sdk->GetGameObject()).AddComponent<FakeAdMechanisms>();
            sdk->SetInterstitialMechanism(*m_Ads);
            sdk->SetRewardedMechanism(*m_Ads);
            sdk->SetBannerMechanism(*m_Ads);
        }
        m_Fx.Step();
    }
    // A copy would hold pointers into the runtime of the world it was copied from.
    PanelWorld(const PanelWorld&) = delete;
    PanelWorld& operator=(const PanelWorld&) = delete;

    bool Loaded() const { return m_Loaded; }
    SceneFixture& Fx() { return m_Fx; }
    Engine::Runtime& Runtime() { return m_Fx.Runtime(); }
    TarvoSDK& Sdk() { return *TarvoSDK::ExistingInstance(); }
    UpgradeManager& Upgrades() { return Sdk().GetManager<UpgradeManager>(); }
    CurrencyManager& Currency() { return Sdk().GetManager<CurrencyManager>(); }
    MultiTabUpgradePanel& Panel() { return *Runtime().FindObjectOfType<MultiTabUpgradePanel>(true); }
    UpgradeMultiTabBrain& Brain() { return *Panel().Brain(); }
    TabButtonUI& Tab(size_t i) { return *Brain().Tabs().at(i); }
    UpgradeMultiTabBrain::TabConfig& Config(size_t i) { return *Brain().TabConfigFor(Tab(i)); }
    // Goes by way of the tab button: the brain maps the button to its config, and the config holds
    // the items.
    TabPanelItemUI& Item(size_t tab, size_t i) { return *Config(tab).PanelItems.at(i); }
    FakeAdMechanisms& Ads() { return *m_Ads; }
    Engine::InputSystem& Input() { return *m_Input; }
    Engine::EventJournal& Journal() { return *m_Journal; }

    // The last entry of that event; an empty object when there is none.
    nlohmann::json LastEntry(std::string_view event) {
        const auto& entries = m_Journal->Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if ((*it)["event"] == event) return *it;
        // Indexing the empty object by a key gives null, so a missing entry makes a test's
        // comparison fail and does not throw.
        return nlohmann::json::object();
    }
    int Balance() { return Currency().GetCurrencyCount(Tarvo::Tech::Currency::COINS); }
    void SetBalance(int coins) { Currency().SetCurrencyCount(Tarvo::Tech::Currency::COINS, coins); }
    int Level(Upgradable u) { return Upgrades().GetCurrentLevelForUpgradable(u); }
    void Seconds(float s) { Runtime().RunSeconds(s); }

    // A tap through the input system on the middle of an element's rect on screen.
    void Tap(Engine::GameObject& element) {
        const auto* rect = element.GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << element.Name();
        const Engine::UIRect r = rect->GetWorldRect();
        const Engine::Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
        m_Input->InjectFingerDown(1, middle);
        Runtime().Step();
        m_Input->InjectFingerUp(1, middle);
        Runtime().Step();
    }

private:
    // Declared before m_Fx, which can take its path while being constructed and is destroyed
    // before the folder object. It is created even when the options name another folder, and then
    // stays unused.
    Fixtures::TempDir m_Data{"panel-data"};
    SceneFixture m_Fx;
    // This pointer and the three below refer to objects that live in the runtime inside m_Fx, so
    // they are valid no longer than it is.
    Engine::UISystem* m_UI = nullptr;
    Engine::InputSystem* m_Input = nullptr;
    Engine::EventJournal* m_Journal = nullptr;
    FakeAdMechanisms* m_Ads = nullptr;
    bool m_Loaded = false;
};

}  // namespace PanelTesting
