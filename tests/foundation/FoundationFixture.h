/*
 * Gives foundation tests a runtime to work on, together with helpers that write content files,
 * load scenes and read back level events. The folders exist from construction, so Write and
 * WriteLevels work before Start, but whatever reaches the runtime needs Start first, as those
 * accessors dereference it unchecked. LevelEventLog records what the game manager announces, and
 * Progression filters that record by status.
 */
#pragma once
#include "fixtures/LogCapture.h"
#include "fixtures/TestEngine.h"
// A runtime on a temporary content folder and data directory with the systems the foundation
// uses (storage, materials, haptics, display) and its components registered.
// Start() again is a restart: a new runtime on the same data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/DisplaySettings.h"
#include "engine/services/HapticsService.h"
#include "engine/services/MaterialLibrary.h"
#include "engine/services/StorageService.h"
#include "engine/ui/UIComponents.h"
#include "foundation/ABTestManager.h"
#include "foundation/Constants.h"
#include "foundation/FoundationComponents.h"
#include "foundation/GameController.h"
#include "foundation/PaletteManager.h"
#include "foundation/RegistryComponents.h"
#include "foundation/TarvoSDK.h"

inline std::filesystem::path MakeTempDir(const char* prefix) {
    // mkdtemp replaces the six X characters in this buffer, which is why the text is writable and
    // is then returned as the path.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    return pattern;
}

// On the game manager's object, as the analytics publisher is in the game: the kept manager's
// level starts and results as (status, level name), status "start", "complete" or "fail".
class LevelEventLog : public Engine::Component {
public:
    std::vector<std::pair<std::string, std::string>> m_Events;

    void OnEnable() override {
        auto* game = GetGameObject().GetComponent<Tarvo::Tech::GameController>();
        // Listens only on the instance that is kept, so a duplicate manager in a newly loaded
        // scene adds no entries.
        if (!game || !game->IsKeptInstance()) return;
        m_OnStart = game->OnLevelStart.Subscribe([this](int level, const std::string& text) { Add("start", level, text); });
        m_OnComplete = game->OnLevelComplete.Subscribe([this](int level, const std::string& text, bool success) {
            Add(success ? "complete" : "fail", level, text);
        });
    }
    void OnDisable() override {
        // Without this, enabling the component again would record each event twice.
        m_OnStart.Unsubscribe();
        m_OnComplete.Unsubscribe();
    }

private:
    void Add(const char* status, int level, const std::string& text) {
        // Text "Level" with level 3 is recorded as "Level-3".
        m_Events.emplace_back(status, text + "-" + std::to_string(level));
    }
    Engine::Subscription m_OnStart;
    Engine::Subscription m_OnComplete;
};

class FoundationFixture {
public:
    FoundationFixture() : m_Content(MakeTempDir("foundation-content")), m_Data(MakeTempDir("foundation-data")) {}
    ~FoundationFixture() {
        // The runtime has to go before the folders it works in are removed.
        Stop();
        // The error code overloads keep a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Content, ec);
        std::filesystem::remove_all(m_Data, ec);
    }
    FoundationFixture(const FoundationFixture&) = delete;
    FoundationFixture& operator=(const FoundationFixture&) = delete;

    Engine::Runtime& Start(uint64_t seed = 1) {
        // The old runtime must be gone before a new one opens the same data directory. References
        // taken from it, such as Prefs() or component instances, are invalid after this.
        Stop();
        Engine::RuntimeConfig config;
        config.seed = seed;
        config.dataDirectory = m_Data;
        config.contentDirectory = m_Content;
        // Saves, palettes, haptics and the display.
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.ui = settings.input = settings.tweens = false;
        m_Runtime = Fixtures::BuildRuntime(config, settings);
        Engine::Runtime& rt = *m_Runtime;
        // Component types are registered before any scene loads, since scene files refer to them
        // by name.
        Engine::RegisterUIComponents(rt.Components());
        Tarvo::Tech::RegisterFoundationComponents(rt.Components());
        Tarvo::Tech::RegisterRegistryComponents(rt.Components());
        rt.Components().Register<LevelEventLog>("LevelEventLog");
        return rt;
    }
    void Stop() { m_Runtime.reset(); }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Engine::Preferences& Prefs() { return m_Runtime->GetSystem<Engine::StorageService>()->GetPreferences(); }
    Engine::MaterialLibrary& Materials() { return *m_Runtime->GetSystem<Engine::MaterialLibrary>(); }
    Engine::HapticsService& Haptics() { return *m_Runtime->GetSystem<Engine::HapticsService>(); }
    const std::filesystem::path& ContentDir() const { return m_Content; }

    void Write(const std::string& relativePath, const std::string& text) {
        auto path = m_Content / relativePath;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the text byte for byte, and the temporary stream closes at the end of
        // the statement, so the file is complete when this returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    bool Load(const std::string& scene, const std::string& json) {
        // Scene "Main" goes to scenes/Main.json, replacing an earlier one of that name.
        Write("scenes/" + scene + ".json", json);
        return LoadScene(scene);
    }
    bool LoadScene(const std::string& scene) {
        // Keeps an old message from being taken for the result of this load.
        m_Error.clear();
        return m_Runtime->Scenes().LoadSceneNow(scene, &m_Error);
    }
    const std::string& Error() const { return m_Error; }

    // The level names the kept game manager announced with that status, in order.
    std::vector<std::string> Progression(const std::string& status) {
        std::vector<std::string> names;
        auto* game = Tarvo::Tech::GameController::ExistingInstance();
        auto* log = game ? game->GetGameObject().GetComponent<LevelEventLog>() : nullptr;
        // No kept manager, or one without a log beside it, gives an empty list rather than a
        // failure.
        if (!log) return names;
        for (const auto& [s, name] : log->m_Events)
            if (s == status) names.push_back(name);
        return names;
    }

    // levels/Level<k>.json for k = 1..count, each with no objects, and the list levels/Levels.json.
    void WriteLevels(int count) {
        // For a count of 2 the list becomes {"Levels": ["levels/Level1", "levels/Level2"]}, with
        // paths that leave out the extension; a count of 0 gives an empty list.
        std::string list = R"({"Levels": [)";
        for (int k = 1; k <= count; ++k) {
            Write("levels/Level" + std::to_string(k) + ".json", R"({"LevelObjectConfigurations": []})");
            list += (k > 1 ? ", " : "") + std::string("\"levels/Level") + std::to_string(k) + "\"";
        }
        Write("levels/Levels.json", list + "]}");
    }

private:
    std::filesystem::path m_Content;
    std::filesystem::path m_Data;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    std::string m_Error;
};

// A scene whose only object is the game manager with these component fields ("" for none).
inline std::string ControllerScene(const std::string& fields) {
    // The fields are inserted as they stand, so they must be valid JSON members without a leading
    // comma. The log sits on the same object because it looks for the manager there when it is
    // enabled.
    return R"({"objects": [{"name": "GameController", "components": [{"type": "GameController")" +
           (fields.empty() ? std::string() : ", " + fields) + R"(}, {"type": "LevelEventLog"}]}]})";
}

using Fixtures::LogCapture;
