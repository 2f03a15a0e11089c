#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech::IdleArcade {

class UpgradePanelManager;

// One row of a list panel: icon, title, level, price and a coin button that buys the next level.
class UpgradeItemUI : public Engine::Component {
public:
    static constexpr const char* kLevelKey = "panel_level";  // {0}: the level
    static constexpr const char* kMaxKey = "panel_max";  // the price at the maximum
    // Row `index` of a list made from `itemTemplate` under `parent`, placed `index` steps down;
    // none (logged, naming `owner`) when the template has no UpgradeItemUI on its root.
    static UpgradeItemUI* CreateRow(Engine::Runtime& runtime, const Engine::Template& itemTemplate,
                                    Engine::GameObject& parent, size_t index, Engine::Vector2 step,
                                    const std::string& owner);

    // The row grows from nothing to its size each time it appears, after a delay.
    struct ScaleInTransition {
        float Delay = 0;
        float Duration = 0.25f;
    };

    Engine::Ref<Engine::Image> IconPlaceholder;
    Engine::Ref<Engine::Text> ItemTitle;
    Engine::Ref<Engine::Text> ItemLevelPlaceholder;
    Engine::Ref<Engine::Text> CoinTextPlaceholder;
    Engine::Ref<Engine::Button> CoinButton;
    ScaleInTransition TransitionScale;
    IdleArcade::Upgradable Upgradable = IdleArcade::Upgradable::CASHIER;
    // Sells the level (and hires) for this row; without one the row sells it itself.
    Engine::Ref<UpgradePanelManager> PanelManager;

    void OnEnable() override;
    void OnDisable() override;

    void HandleUpgradeBtnClick();
    void SetButtonStatus(bool status);
    bool ButtonStatus() const { return CoinButton && CoinButton->m_Interactable; }

    // Labels from the current level and price: "Level " + L, the price (the template's coin icon
    // beside it), "MAX" when complete; the coin button interactable when the balance pays the price.
    void Refresh(int balance);

private:
    Engine::Subscription m_OnClick;
    Engine::Tween m_ScaleIn;
};

}  // namespace Tarvo::Tech::IdleArcade

template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeItemUI::ScaleInTransition> {
    static constexpr const char* TypeName() { return "scale-in transition"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradeItemUI::ScaleInTransition& out,
                     FieldContext& ctx);
};
