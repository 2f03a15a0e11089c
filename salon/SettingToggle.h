#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech {

class SettingsManager;

// An on-screen switch of the settings: child 0 shows while it is on, child 1 while it is off.
// A click on a button on the same object toggles it.
class SettingToggle : public Engine::Component {
public:
    Engine::Ref<SettingsManager> m_SettingsManager;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual bool& Switch() = 0;
    virtual bool ReadSetting(const SettingsManager& settings) const = 0;
    virtual void WriteSetting(SettingsManager& settings, bool value) const = 0;
    void Flip();
    void ShowChildren();

private:
    Engine::Subscription m_Click;
};

}  // namespace Tarvo::Tech
