/*
 * Declares an upgrade pop-up with a single list of rows, plus the record and codec that configure
 * each row. The configured entries are the input and the row references are what Init makes of
 * them, so changing the entries afterwards has no effect until Init runs again. Showing and hiding
 * act on a separate pop-up object, not on this component.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "idle_arcade/IUpgradePanel.h"

namespace Tarvo::Tech {
class CurrencyManager;
}

namespace Tarvo::Tech::IdleArcade {

class UpgradeItemUI;

// A pop-up with one list of upgrade rows, sold for coins only.
class SingleTabUpgradePanel : public IUpgradePanel {
public:
    struct Config {
        std::string Icon;
        std::string Title;
        IdleArcade::Upgradable Upgradable = IdleArcade::Upgradable::CASHIER;
    };

    // When unset, showing still refreshes the rows but nothing is switched on, and balance changes
    // are ignored.
    Engine::Ref<Engine::GameObject> m_PopupParent;
    Engine::Ref<Engine::GameObject> m_ItemContentParent;  // this object when unset
    Engine::Template m_ItemTemplate;
    Engine::Vector2 m_ItemStep{0, -150};  // offset between consecutive rows
    Engine::Ref<Engine::Button> m_CloseButton;
    std::vector<Config> m_UpgradablesToDisplay;
    Engine::Ref<UpgradeManager> m_UpgradeManager;
    Engine::Ref<CurrencyManager> m_CurrencyManager;
    // Filled by Init, which destroys the previous rows. Entries are checked before use, and
    // positions need not match m_UpgradablesToDisplay.
    std::vector<Engine::Ref<UpgradeItemUI>> m_ItemsInPanel;

    void OnEnable() override;
    void OnDisable() override;

    void Init(UpgradeManager& upgradeManager) override;
    void OnUpgrade(Upgradable upgradable) override;
    void ShowPopup() override;
    void HidePopup() override;
    void HandleCloseBtnClick() { HidePopup(); }

private:
    void CheckButtons();

    // Made in Init and kept through OnDisable, like m_OnBalance; the two below follow enabling and
    // disabling.
    Engine::Subscription m_OnUpgrade;
    Engine::Subscription m_OnBalance;
    Engine::Subscription m_OnClose;
    Engine::Subscription m_OnEscape;  // the back control closes the open panel
};

}  // namespace Tarvo::Tech::IdleArcade

template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::SingleTabUpgradePanel::Config> {
    static constexpr const char* TypeName() { return "single-tab upgrade config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::SingleTabUpgradePanel::Config& out,
                     FieldContext& ctx);
};
