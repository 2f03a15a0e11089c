/*
 * Tests the service that keeps named containers of typed properties and saves them as JSON files.
 * The fixture installs the service in a temporary world and can restart that world over the same
 * folders, which separates what was saved from what was only held in memory. Saving reports its
 * outcome through a callback, so tests step frames until it arrives.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/DataService.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using Vestra::Core;
using Vestra::Data::DataService;
using Vestra::Data::IDataService;

enum class Status : int32_t { Unknown = 0, Granted = 1, Denied = 2 };

class DataServiceTest : public testing::Test {
protected:
    DataServiceTest() { Start(); }

    // Install comes before Initialize, and the pointer is fetched again at each start because a
    // restart sets up the service anew. ASSERT_NE needs a function returning void, so it cannot
    // stand in the constructor itself.
    void Start() {
        world.Core().Install<DataService>();
        world.Core().Initialize();
        data = Core::GetService<IDataService>();
        ASSERT_NE(data, nullptr);
    }
    void Restart() {
        world.Restart();
        Start();
    }
    // Saves and waits for the outcome, which arrives on the main thread at a later frame.
    std::optional<bool> SaveAndWait(const std::string& container) {
        std::optional<bool> outcome;
        data->Save(container, [&](const std::string& key, bool success) {
            EXPECT_EQ(key, container);
            outcome = success;
        });
        // The callback must not run inside Save, even when the outcome is already certain to be a
        // failure.
        EXPECT_FALSE(outcome.has_value());
        world.StepUntil([&] { return outcome.has_value(); });
        return outcome;
    }
    std::string Local() const { return data->DefaultLocalContainerKey(); }

    CoreWorld world;
    IDataService* data = nullptr;
};

TEST_F(DataServiceTest, SavedPropertiesSurviveARestart) {
    data->GetProperty(Local(), "localeLang", "English").SetValue("German");
    data->GetProperty(Local(), "consent_status_Analytics", Status::Unknown).SetValue(Status::Denied);
    data->GetProperty("progress", "level", 0).SetValue(7);
    EXPECT_EQ(SaveAndWait(Local()), true);
    EXPECT_EQ(SaveAndWait("progress"), true);

    Restart();
    EXPECT_EQ(data->GetProperty(Local(), "localeLang", "English").Value(), "German");
    EXPECT_EQ(data->GetProperty(Local(), "consent_status_Analytics", Status::Unknown).Value(), Status::Denied);
    EXPECT_EQ(data->GetProperty("progress", "level", 0).Value(), 7);
    EXPECT_TRUE(world.Data().Exists("Data/local.json"));
}

TEST_F(DataServiceTest, NothingIsWrittenUnlessSaved) {
    auto language = data->GetProperty(Local(), "localeLang", "English");
    language.SetValue("German");
    EXPECT_EQ(language.Value(), "German");
    // SetValue changes only the value in memory. After the restart the property has no stored
    // value, and Value falls back to the default given at this call.
    Restart();
    auto reread = data->GetProperty(Local(), "localeLang", "English");
    EXPECT_FALSE(reread.HasValue());
    EXPECT_EQ(reread.Value(), "English");
}

TEST_F(DataServiceTest, ContainersAnnounceTheirInitialisation) {
    EXPECT_TRUE(data->IsContainerInitialized(Local()));  // the default one, at start
    EXPECT_FALSE(data->IsContainerInitialized("settings"));
    std::vector<std::string> announced;
    auto sub =
        data->ContainerInitializationSucceeded.Subscribe([&](const std::string& key) { announced.push_back(key); });
    // The first access opens the container and announces it; the second finds it open, so
    // "settings" is heard once.
    data->GetProperty("settings", "volume", 1.0f);
    data->GetProperty("settings", "muted", false);
    EXPECT_TRUE(data->IsContainerInitialized("settings"));
    EXPECT_EQ(announced, std::vector<std::string>{"settings"});
}

TEST_F(DataServiceTest, ADamagedContainerContinuesFromItsBackup) {
    auto level = data->GetProperty(Local(), "level", 0);
    level.SetValue(1);
    ASSERT_EQ(SaveAndWait(Local()), true);
    level.SetValue(2);
    ASSERT_EQ(SaveAndWait(Local()), true);  // the first save is now the backup
    // The world is restarted without Start, which leaves time to damage the file and begin
    // capturing before the service loads it. The three levels tell the sources apart: 3 is the
    // damaged file, 2 the last save, and 1 the backup.
    world.Restart();
    world.Data().Write("Data/local.json", "{\"properties\": {\"level\": 3");
    LogCapture log;
    Start();
    EXPECT_EQ(data->GetProperty(Local(), "level", 0).Value(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {"local", (world.Data().Path() / "Data/local.json").string()}));
    EXPECT_TRUE(world.Data().Exists("Data/local.json.damaged"));
}

TEST_F(DataServiceTest, AStoredValueOfAnotherTypeReadsAsTheDefault) {
    data->GetProperty(Local(), "localeLang", "English").SetValue("German");
    LogCapture log;
    // The stored string cannot be read as a Status, so the default passed here is returned and a
    // warning names the property.
    EXPECT_EQ(data->GetProperty(Local(), "localeLang", Status::Granted).Value(), Status::Granted);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, {"localeLang"}));
}

TEST_F(DataServiceTest, AKeyThatCannotNameAFileGivesNoContainer) {
    LogCapture log;
    for (const char* key : {"", "../escape", "a/b", ".hidden"}) {
        auto property = data->GetProperty(key, "x", 5);
        // The property returned for a bad key can still be used: writes are ignored and it keeps
        // answering with the default, so 5 remains after SetValue(6).
        EXPECT_FALSE(property.IsValid()) << key;
        property.SetValue(6);
        EXPECT_EQ(property.Value(), 5) << key;
    }
    // Saving a container that was never opened still calls back, with false.
    EXPECT_EQ(SaveAndWait("never-opened"), false);
    EXPECT_FALSE(world.Data().Exists("escape.json"));
}

}  // namespace
