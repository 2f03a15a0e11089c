#pragma once
#include <string>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech {
class CurrencyManager;
class DBManager;
}  // namespace Tarvo::Tech

namespace Tarvo::Tech::IdleArcade {

class UpgradeItemUI;
class UpgradeManager;

// A stand-alone upgrade list with a camera of its own, sold for coins only.
class UpgradePanelManager : public Engine::Component {
public:
    static constexpr float kShowDelaySeconds = 1.f;
    static constexpr float kRecheckDelaySeconds = 0.1f;

    struct IconConfig {
        std::vector<std::string> IconList;  // one picture per level
    };
    struct Config {
        bool HasMultipleIcons = false;
        std::string Icon;
        IconConfig Icons;
        std::string Title;
        IdleArcade::Upgradable Upgradable = IdleArcade::Upgradable::CASHIER;
    };

    Engine::Ref<Engine::GameObject> m_PopupParent;
    Engine::Ref<Engine::GameObject> m_ItemContentParent;  // this object when unset
    Engine::Template m_ItemTemplate;
    Engine::Vector2 m_ItemStep{0, -150};
    Engine::Ref<Engine::Button> m_CloseButton;
    std::vector<Config> m_UpgradablesToDisplay;
    Engine::Ref<UpgradeManager> m_UpgradeManager;
    Engine::Ref<CurrencyManager> m_CurrencyManager;
    Engine::Ref<DBManager> m_DBManager;
    std::vector<Engine::Ref<UpgradeItemUI>> m_ItemsInPanel;
    Engine::Ref<Engine::GameObject> m_ZoomCamera;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Switches the camera object on now and shows the list a second later.
    void ShowPopup(Engine::GameObject* cam);
    // Switches both off, and cancels a show still waiting.
    void HidePopup();
    void HandleCloseBtnClick() { HidePopup(); }
    // Sells the next level for coins (refused, false, when complete or too dear).
    bool HandleUpgrade(Upgradable upgradable);

    bool IsShown() const { return m_PopupParent && m_PopupParent->ActiveSelf(); }
    bool IsShowPending() const { return m_DelayedShow.IsActive(); }
    void CheckButtons();

private:
    void TakeManagers();
    void BuildItems();
    const std::string* IconFor(const Config& config, int level) const;

    bool m_Built = false;
    Engine::Tween m_DelayedShow;
    Engine::Tween m_DelayedCheck;
    Engine::Subscription m_OnClose;
    Engine::Subscription m_OnEscape;  // the back control closes the open list
};

}  // namespace Tarvo::Tech::IdleArcade

template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradePanelManager::IconConfig> {
    static constexpr const char* TypeName() { return "upgrade icon list"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradePanelManager::IconConfig& out,
                     FieldContext& ctx);
};
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradePanelManager::Config> {
    static constexpr const char* TypeName() { return "upgrade list config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradePanelManager::Config& out,
                     FieldContext& ctx);
};
