/*
 * Checks how the upgrade asset is turned into UpgradeData, from JSON in memory, from a file and as
 * part of a scene load. Most tests take a valid asset with all eight upgradables and spoil one
 * entry, so a result can be traced to that one change. A value of the wrong type or a missing
 * field refuses the whole asset with an error text, while a senseless number or an absent
 * upgradable still loads and leaves a warning. The scene tests send the same assets through the
 * UpgradeManager component, named by path or written inline.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "UpgradeTestWorld.h"
#include "engine/scene/SceneLoader.h"
#include "fixtures/SceneFixture.h"
#include "foundation/RegistryComponents.h"
#include "idle_arcade/UpgradeComponents.h"

using namespace UpgradeTesting;

namespace {

// Builds an entry that loads without complaint, so a test has to state only the field it changes.
nlohmann::json GoodEntry(const char* upgradable) {
    return {{"Upgradable", upgradable}, {"HasCost", true},  {"StartingCost", 50},   {"GrowthFunction", "Linear"},
            {"GrowthRate", 1.0},        {"LinearRate", 10}, {"MaxUpgradeLevel", 10}};
}

// Entries follow the order of kAllUpgradables, and the tests rely on it when they pick one by
// index: 0 is CASHIER, 2 is STYLIST_2, 4 is HAIRCUT_MALE and 6 is HAIR_DYE.
nlohmann::json AllEight() {
    nlohmann::json list = nlohmann::json::array();
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid while GoodEntry copies the text into the JSON.
    for (Upgradable u : kAllUpgradables) list.push_back(GoodEntry(std::string(kUpgradableNames.ToName(u)).c_str()));
    return {{"UpgradeConfigs", list}};
}

}  // namespace

TEST(UpgradeData, ReadsEnumerationsByNameOrByValue) {
    nlohmann::json asset = AllEight();
    // Entry 1 keeps its meaning and only changes its spelling: the number 1 stands for STYLIST_1,
    // and 0 as a growth function stands for Exponential.
    asset["UpgradeConfigs"][1]["Upgradable"] = 1;
    asset["UpgradeConfigs"][1]["GrowthFunction"] = 0;
    asset["UpgradeConfigs"][1]["GrowthRate"] = 2;  // a whole number is a fine rate
    std::string error;
    auto data = UpgradeData::FromJson(asset, "UpgradeData.json", error);
    ASSERT_TRUE(data) << error;
    const UpgradeData::Config* c = data->Find(Upgradable::STYLIST_1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GrowthFunction, GrowthFunction::Exponential);
    EXPECT_FLOAT_EQ(c->GrowthRate, 2.f);
    // An untouched entry in the same asset still reads its curve by name, so both spellings can be
    // mixed.
    EXPECT_EQ(data->Find(Upgradable::STACK_SIZE)->GrowthFunction, GrowthFunction::Linear);
}

// Every broken entry is refused at load with the file, the entry and the field in the message.
TEST(UpgradeData, BrokenEntriesAreErrorsNamingFileEntryAndField) {
    struct Case {
        const char* what;
        // Gets the entry by reference, so it can change a field, erase one or replace the whole
        // entry, as the case that assigns 42 does.
        std::function<void(nlohmann::json&)> breakIt;
        std::vector<std::string> mentions;
    };
    // When the upgradable itself is missing or unreadable, the message can locate the entry by
    // index alone, so those cases expect no name in brackets. The huge cost of 5,000,000,000 lies
    // above the 32-bit limit of 2,147,483,647. The last case renames entry 2 to CASHIER, which
    // entry 0 already holds.
    const Case cases[] = {
        {"missing StartingCost",
         [](auto& e) { e.erase("StartingCost"); },
         {"UpgradeConfigs[2] (STYLIST_2)", "StartingCost", "missing"}},
        {"missing MaxUpgradeLevel",
         [](auto& e) { e.erase("MaxUpgradeLevel"); },
         {"UpgradeConfigs[2] (STYLIST_2)", "MaxUpgradeLevel"}},
        {"missing HasCost", [](auto& e) { e.erase("HasCost"); }, {"UpgradeConfigs[2] (STYLIST_2)", "HasCost"}},
        {"missing Upgradable", [](auto& e) { e.erase("Upgradable"); }, {"UpgradeConfigs[2]", "Upgradable", "missing"}},
        {"text cost",
         [](auto& e) { e["StartingCost"] = "cheap"; },
         {"UpgradeConfigs[2] (STYLIST_2)", "StartingCost", "string"}},
        {"text rate",
         [](auto& e) { e["GrowthRate"] = "1.5"; },
         {"UpgradeConfigs[2] (STYLIST_2)", "GrowthRate", "number"}},
        {"fractional level",
         [](auto& e) { e["MaxUpgradeLevel"] = 2.5; },
         {"(STYLIST_2)", "MaxUpgradeLevel", "integer"}},
        {"null step", [](auto& e) { e["LinearRate"] = nullptr; }, {"(STYLIST_2)", "LinearRate"}},
        {"huge cost", [](auto& e) { e["StartingCost"] = 5'000'000'000LL; }, {"(STYLIST_2)", "StartingCost", "32-bit"}},
        {"unknown member", [](auto& e) { e["Upgradable"] = "STYLIST_3"; }, {"UpgradeConfigs[2]", "STYLIST_3"}},
        {"member value out of range", [](auto& e) { e["Upgradable"] = 8; }, {"UpgradeConfigs[2]", "Upgradable"}},
        {"unknown curve",
         [](auto& e) { e["GrowthFunction"] = "Quadratic"; },
         {"(STYLIST_2)", "GrowthFunction", "Quadratic"}},
        {"entry not an object", [](auto& e) { e = 42; }, {"UpgradeConfigs[2]", "object"}},
        {"second entry", [](auto& e) { e["Upgradable"] = "CASHIER"; }, {"UpgradeConfigs[2] (CASHIER)", "second entry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new asset and a new error string for each case keep an earlier break or message from
        // satisfying a later check.
        nlohmann::json asset = AllEight();
        c.breakIt(asset["UpgradeConfigs"][2]);
        std::string error;
        EXPECT_FALSE(UpgradeData::FromJson(asset, "config/UpgradeData.json", error));
        EXPECT_NE(error.find("config/UpgradeData.json"), std::string::npos) << error;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

TEST(UpgradeData, BrokenFilesAreErrorsNamingTheFile) {
    TempDir dir;
    // Three ways to fail before any entry is looked at: text cut off in the middle, a root that is
    // a list, and an UpgradeConfigs that is an object where a list belongs.
    const std::pair<const char*, const char*> files[] = {
        {"{\"UpgradeConfigs\": [", "not valid JSON"},
        {"[]", "UpgradeConfigs"},
        {"{\"UpgradeConfigs\": {}}", "\"UpgradeConfigs\": expected a list"},
    };
    for (auto [text, mention] : files) {
        // An output stream does not create directories, so the folder has to exist first;
        // repeating the call on later rounds does no harm.
        std::filesystem::create_directories(dir.Path() / "config");
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // LoadContent reads it. Opening it again also empties what the previous round wrote.
        std::ofstream(dir.Path() / "config/Broken.json") << text;
        std::string error;
        // Content paths are given without the extension; the message is expected to name
        // Broken.json.
        EXPECT_FALSE(UpgradeData::LoadContent(dir.Path(), "config/Broken", error)) << text;
        EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(UpgradeData::LoadContent(dir.Path(), "config/Absent", error));
    EXPECT_NE(error.find("Absent.json"), std::string::npos) << error;
    // A path that climbs out of the content directory must fail as well; only the failure is
    // checked here, not its text.
    EXPECT_FALSE(UpgradeData::LoadContent(dir.Path(), "../outside", error));
}

// Values of the right type that make no sense take their defaults, each with a warning.
TEST(UpgradeData, OutOfRangeValuesTakeTheirDefaultsWithAWarning) {
    nlohmann::json asset = AllEight();
    // A reference into the asset, so the edits below land in entry 4 itself.
    auto& e = asset["UpgradeConfigs"][4];
    e["StartingCost"] = -5;
    e["GrowthRate"] = 0;
    e["LinearRate"] = -1;
    e["MaxUpgradeLevel"] = 0;
    // A misspelt key does not refuse the entry; it is ignored with a warning that repeats the
    // wrong spelling.
    e["StartingCots"] = 3;
    LogCapture log;
    std::string error;
    auto data = UpgradeData::FromJson(asset, "UpgradeData.json", error);
    ASSERT_TRUE(data) << error;
    const UpgradeData::Config* c = data->Find(Upgradable::HAIRCUT_MALE);
    // The replacements are a cost of 0, a rate of 1, a step of 10 and a maximum of 10, and none of
    // them is the value written above.
    EXPECT_EQ(c->StartingCost, 0);
    EXPECT_FLOAT_EQ(c->GrowthRate, 1.f);
    EXPECT_EQ(c->LinearRate, 10);
    EXPECT_EQ(c->MaxUpgradeLevel, 10);
    for (const char* field : {"StartingCost", "GrowthRate", "LinearRate", "MaxUpgradeLevel", "StartingCots"})
        EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"UpgradeData.json", "UpgradeConfigs[4] (HAIRCUT_MALE)", field}))
            << field << "\n"
            << log.All();
}

TEST(UpgradeData, AMissingUpgradableIsReportedAtLoad) {
    nlohmann::json asset = AllEight();
    // Takes HAIR_DYE out of the list. Seven sound entries still load, since a gap is worth a
    // warning but not a refusal.
    asset["UpgradeConfigs"].erase(6);
    LogCapture log;
    std::string error;
    auto data = UpgradeData::FromJson(asset, "UpgradeData.json", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->UpgradeConfigs.size(), 7u);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"UpgradeData.json", "HAIR_DYE"})) << log.All();
}

// The scene names the asset; a broken asset stops the scene load with the file and the entry.
class UpgradeDataSceneTest : public ::testing::Test {
protected:
    // Runs before each test body. The component types have to be registered and the storage
    // service added before Load, because the scene text refers to the components by type name.
    void SetUp() override {
        Tarvo::Tech::RegisterRegistryComponents(m_Fx.Runtime().Components());
        RegisterUpgradeComponents(m_Fx.Runtime().Components());
        m_Fx.Runtime().AddSystem<Engine::StorageService>(m_Fx.Runtime());
    }
    // Accepts a path or a whole asset. dump() turns a JSON string into quoted text and an object
    // into an object, so either one fits behind m_UpgradeData without further handling.
    bool LoadWith(const nlohmann::json& upgradeData) {
        return m_Fx.Load(R"({"objects": [{"name": "TarvoSDK", "components": [{"type": "TarvoSDK"}], "children": [
            {"name": "DBManager", "components": [{"type": "DBManager"}]},
            {"name": "UpgradeManager", "components": [{"type": "UpgradeManager", "m_UpgradeData": )" +
                         upgradeData.dump() + "}]}]}]}");
    }

    // Must stay above m_Fx: members are initialised in the order of declaration, and the runtime
    // config of m_Fx takes its data directory from here.
    TempDir m_Data;
    SceneFixture m_Fx{Engine::RuntimeConfig{.dataDirectory = m_Data.Path()}};
};

TEST_F(UpgradeDataSceneTest, AGoodAssetIsReadWhenTheSceneLoads) {
    nlohmann::json asset = AllEight();
    // Differs from the 50 that GoodEntry sets, so a price of 123 at level 1 proves that the
    // written file was the one read.
    asset["UpgradeConfigs"][0]["StartingCost"] = 123;
    m_Fx.Write("config/Upgrades.json", asset.dump());
    ASSERT_TRUE(LoadWith("config/Upgrades")) << m_Fx.Error();
    auto* manager = m_Fx.Get<UpgradeManager>("UpgradeManager");
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsInitialised());
    EXPECT_FLOAT_EQ(manager->GetCostOfUpgradeFor(Upgradable::CASHIER), 123.f);
}

TEST_F(UpgradeDataSceneTest, ABrokenAssetStopsTheLoadNamingFileAndEntry) {
    nlohmann::json asset = AllEight();
    asset["UpgradeConfigs"][5]["GrowthRate"] = "fast";
    m_Fx.Write("config/Upgrades.json", asset.dump());
    EXPECT_FALSE(LoadWith("config/Upgrades"));
    // The message has to carry the whole trail: the file, the entry, the field inside it and the
    // scene property that referred to the asset.
    for (const char* part : {"Upgrades.json", "UpgradeConfigs[5] (PLAYER)", "GrowthRate", "m_UpgradeData"})
        EXPECT_NE(m_Fx.Error().find(part), std::string::npos) << part << " in: " << m_Fx.Error();
}

TEST_F(UpgradeDataSceneTest, AnInlineAssetIsCheckedToo) {
    nlohmann::json asset = AllEight();
    // An inline asset has no file of its own, so the entry is what the message is checked for.
    asset["UpgradeConfigs"][3].erase("LinearRate");
    EXPECT_FALSE(LoadWith(asset));
    EXPECT_NE(m_Fx.Error().find("UpgradeConfigs[3] (HAIRCUT_FEMALE)"), std::string::npos) << m_Fx.Error();
}
