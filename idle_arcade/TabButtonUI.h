#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech::IdleArcade {

class TabPanelUI;
class UpgradeMultiTabBrain;

// One tab's button in the multi-tab panel: a click makes its tab the active one.
class TabButtonUI : public Engine::Component {
public:
    Engine::Ref<IdleArcade::UpgradeMultiTabBrain> UpgradeMultiTabBrain;
    Engine::Ref<TabPanelUI> TabPanel;
    Engine::Ref<Engine::Image> TabIconImage;
    Engine::Ref<Engine::Text> TabTitle;
    Engine::Ref<Engine::Button> m_Button;  // the button on this object when unset

    void OnEnable() override;
    void OnDisable() override;

    void _HandleBtnClick();
    Engine::Button* ClickButton();

private:
    Engine::Subscription m_OnClick;
};

}  // namespace Tarvo::Tech::IdleArcade
