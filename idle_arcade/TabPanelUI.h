#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "screens/TarvoProgressBar.h"

namespace Tarvo::Tech::IdleArcade {

class TabButtonUI;
class UpgradeMultiTabBrain;

// One tab's page: its items and, for a tab with levels, the panel level bar and its labels.
class TabPanelUI : public Engine::Component {
public:
    static constexpr const char* kLevelKey = "panel_level_short";  // {0}: the panel level
    Engine::Ref<TarvoProgressBar> m_ProgressBar;
    Engine::Ref<Engine::Text> m_MinLevelTM;
    Engine::Ref<Engine::Text> m_MaxLevelTM;
    Engine::Ref<Engine::GameObject> m_ItemContentParent;  // this object when unset
    bool m_AreLevelsEnabled = false;
    Engine::Ref<UpgradeMultiTabBrain> m_Brain;
    Engine::Ref<TabButtonUI> m_Tab;

    Engine::GameObject& ItemContentTransform();

    // Takes the tab's level scheme from the brain; a tab without levels hides the level bar.
    void Init(UpgradeMultiTabBrain& brain, TabButtonUI& tab);
    void PanelProgressTo(float progress, std::function<void()> callback);
    void SetPanelProgressTo(float progress);
    // "LVL " + the tab's panel level and the next one.
    void SetLevels();
    float PanelProgress() const { return m_ProgressBar ? m_ProgressBar->Progress() : 0.f; }
};

}  // namespace Tarvo::Tech::IdleArcade
