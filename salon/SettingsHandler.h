#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Finger.h"

namespace Tarvo::Tech {

// The settings menu: its children open and close together; a tap outside the UI closes it.
class SettingsHandler : public Engine::Component {
public:
    bool isSettingsOpen = false;
    std::vector<Engine::Ref<Engine::GameObject>> childList;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();

private:
    void ShowChildren(bool show);

    Engine::Subscription m_Click, m_FingerDown, m_Escape;
};

}  // namespace Tarvo::Tech
