/*
 * Declares a tabbed upgrade panel together with the configuration records it is built from and the
 * codecs that read those records. Each tab owns one panel configuration, which in turn holds the
 * items to sell. The panel keeps the settings and the open or closed state, while building and
 * painting go through the brain. Init has to run before the pop-up is first shown, since that is
 * where the tabs are built.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "idle_arcade/IUpgradePanel.h"
#include "idle_arcade/SpriteListObject.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech::IdleArcade {

class UpgradeMultiTabBrain;

// The pop-up with tabs of upgrade items, sold for coins or for a rewarded advert; its brain
// builds and paints the views.
class MultiTabUpgradePanel : public IUpgradePanel {
public:
    struct ItemConfig {
        bool HasMultipleSprites = true;
        std::string ItemTitle;
        std::string SubTitle;
        SpriteListObject IconsForLevel;  // one picture per level, when HasMultipleSprites
        std::string ItemIcon;            // the picture otherwise
        // The member takes the name of its type, so the type is written qualified; the bare name
        // would change meaning inside the struct. PanelConfig in TabConfig is qualified for the
        // same reason.
        IdleArcade::Upgradable Upgradable = IdleArcade::Upgradable::CASHIER;
    };
    struct PanelConfig {
        std::vector<ItemConfig> ItemConfigs;
    };
    struct TabConfig {
        std::string TabIcon;
        std::string Title;
        bool ShouldSupportLevels = false;
        MultiTabUpgradePanel::PanelConfig PanelConfig;
    };

    // The object that showing and hiding switch on and off. When unset, both leave visibility
    // alone and IsShown reports false.
    Engine::Ref<Engine::GameObject> m_PopupParent;
    Engine::Ref<UpgradeMultiTabBrain> m_UpgradeMultiTabBrain;  // the one on this object when unset
    std::vector<TabConfig> m_TabConfig;
    Engine::Ref<UpgradeManager> m_UpgradeManager;
    Engine::Ref<Engine::Button> m_CloseButton;  // optional: closes like leaving the zone

    void OnEnable() override;
    void OnDisable() override;

    void Init(UpgradeManager& upgradeManager) override;
    void ShowPopup() override;
    void HidePopup() override;

    bool IsShown() const { return m_PopupParent && m_PopupParent->ActiveSelf(); }
    // The button and the back control both come through here, so closing behaves the same as a
    // direct HidePopup call.
    void HandleCloseBtnClick() { HidePopup(); }
    UpgradeMultiTabBrain* Brain();

private:
    // Held only between OnEnable and OnDisable, as is m_OnEscape.
    Engine::Subscription m_OnClose;
    Engine::Subscription m_OnEscape;  // the back control closes the open panel
};

}  // namespace Tarvo::Tech::IdleArcade

// These specialisations must be declared before any code uses the codec for their types, so they
// sit beside the types rather than in the source file.
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::MultiTabUpgradePanel::ItemConfig> {
    static constexpr const char* TypeName() { return "upgrade item config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::MultiTabUpgradePanel::ItemConfig& out,
                     FieldContext& ctx);
};
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::MultiTabUpgradePanel::PanelConfig> {
    static constexpr const char* TypeName() { return "upgrade tab panel config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::MultiTabUpgradePanel::PanelConfig& out,
                     FieldContext& ctx);
};
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::MultiTabUpgradePanel::TabConfig> {
    static constexpr const char* TypeName() { return "upgrade tab config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::MultiTabUpgradePanel::TabConfig& out,
                     FieldContext& ctx);
};
