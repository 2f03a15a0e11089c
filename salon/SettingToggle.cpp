/*
 * Keeps a derived class's switch, the stored setting and the two child objects in step; derived
 * classes supply the storage and the reading and writing.
 */
#include "salon/SettingToggle.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/SettingsManager.h"

namespace Tarvo::Tech {

void SettingToggle::Start() {
    m_SettingsManager = Engine::RefTo(TarvoSDK::TryGet<SettingsManager>());
    if (!m_SettingsManager) Engine::Log::Error("{}: no SettingsManager is registered with TarvoSDK", GetGameObject().Name());
    // Loaded before ShowChildren, so the first picture matches the stored setting.
    if (m_SettingsManager) Switch() = ReadSetting(*m_SettingsManager);
    ShowChildren();
}

void SettingToggle::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        m_Click = button->OnClick.Subscribe([this] { Flip(); });
}

void SettingToggle::OnDisable() { m_Click.Unsubscribe(); }

void SettingToggle::Flip() {
    // Switch returns a reference, so this changes the derived class's own value, even without a
    // manager.
    Switch() = !Switch();
    if (m_SettingsManager) WriteSetting(*m_SettingsManager, Switch());
    ShowChildren();
}

void SettingToggle::ShowChildren() {
    Engine::Transform& t = GetTransform();
    // Missing children are tolerated.
    if (t.ChildCount() > 0) t.GetChild(0).SetActive(Switch());
    if (t.ChildCount() > 1) t.GetChild(1).SetActive(!Switch());
}

}  // namespace Tarvo::Tech
