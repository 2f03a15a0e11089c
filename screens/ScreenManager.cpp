/*
 * Runs a scene switch as one routine: show the panel, pause, load while the bar follows, then hide
 * the panel and accept the next switch. m_Switching guards the whole span, so a request made
 * meanwhile is dropped, not queued.
 */
#include "screens/ScreenManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"

namespace Tarvo::Tech {

void ScreenManager::SwitchScene(int sceneNumber) {
    if (!BeginSwitch("build index " + std::to_string(sceneNumber))) return;
    // Comes after BeginSwitch, so a refused request commits nothing. A missing DBManager only logs
    // a warning, and the switch goes on.
    CommitSavedData();
    StartRoutine(LoadAfterDelay(sceneNumber, {}));
}

void ScreenManager::SwitchScene(const std::string& sceneName) {
    if (!BeginSwitch("'" + sceneName + "'")) return;
    // The -1 is a filler: LoadAfterDelay uses the index only when the name is empty.
    StartRoutine(LoadAfterDelay(-1, sceneName));
}

bool ScreenManager::BeginSwitch(const std::string& what) {
    // A second load would replace the pending one, and the first would then never complete.
    if (m_Switching) {
        Engine::Log::Warning("ScreenManager: a scene switch is under way; the switch to scene {} is ignored", what);
        return false;
    }
    m_Switching = true;
    SetPanelShown(true);
    return true;
}

void ScreenManager::CommitSavedData() {
    DBManager* db = TarvoSDK::TryGet<DBManager>();
    if (!db) {
        Engine::Log::Warning("ScreenManager: no DBManager is registered with TarvoSDK; saved data is not committed");
        return;
    }
    db->CommitDB();
}

// The name is taken by value, since the caller's string may be gone once the pause ends.
Engine::Routine ScreenManager::LoadAfterDelay(int sceneNumber, std::string sceneName) {
    co_await Engine::WaitForSecondsRealtime{kLoadDelay};
    Engine::SceneManager& scenes = GetRuntime().Scenes();
    std::shared_ptr<Engine::AsyncSceneLoad> load =
        sceneName.empty() ? scenes.LoadSceneAsync(sceneNumber) : scenes.LoadSceneAsync(sceneName);
    if (load->failed) Engine::Log::Error("ScreenManager: cannot switch scene: {}", load->error);
    while (!load->isDone) {
        SetBarFill(load->progress);
        co_await Engine::NextFrame{};
    }
    // Reset for the next switch, which would otherwise open with the bar where this load left it.
    SetPanelShown(false);
    SetBarFill(0);
    m_Switching = false;
}

void ScreenManager::SetPanelShown(bool shown) {
    if (m_LoadingPanel) m_LoadingPanel->SetActive(shown);
}

void ScreenManager::SetBarFill(float fill) {
    if (m_LoadingBar) m_LoadingBar->SetFillAmount(fill);
}

}  // namespace Tarvo::Tech
