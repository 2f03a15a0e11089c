#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "foundation/ITarvoManager.h"

namespace Tarvo::Tech {

// Switches scenes behind a loading panel whose bar follows the load.
class ScreenManager : public Engine::Component, public ITarvoManager {
public:
    // The pause between showing the panel and starting the load, in real seconds.
    static constexpr float kLoadDelay = 0.1f;

    Engine::Ref<Engine::GameObject> m_LoadingPanel;
    Engine::Ref<Engine::Image> m_LoadingBar;

    void Init() override {}
    // Its routine stops with it, so a switch in flight no longer holds back the next one.
    void OnDisable() override { m_Switching = false; }

    // Commits the saved data first: switching by build index is how a level or world ends.
    void SwitchScene(int sceneNumber);
    void SwitchScene(const std::string& sceneName);

    // A switch is under way: the panel shows until its load completes.
    bool IsSwitching() const { return m_Switching; }

private:
    bool BeginSwitch(const std::string& what);
    void CommitSavedData();
    Engine::Routine LoadAfterDelay(int sceneNumber, std::string sceneName);
    void SetPanelShown(bool shown);
    void SetBarFill(float fill);

    bool m_Switching = false;
};

}  // namespace Tarvo::Tech
