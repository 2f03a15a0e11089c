/*
 * Runs one row of an upgrade list, from its creation out of a template to the sale on a click.
 * While enabled, the row listens to its coin button and may scale in. A click sells through
 * PanelManager or, without one, directly through UpgradePurchase, and Refresh then redraws level,
 * price and button. Neither CreateRow nor OnEnable calls Refresh, so the owner has to supply the
 * first balance.
 */
#include "idle_arcade/UpgradeItemUI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RecordReader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradePanelManager.h"
#include "idle_arcade/UpgradePurchase.h"
#include "localization/LocalizedLabel.h"
#include "screens/CoinCountLabel.h"

namespace Tarvo::Tech::IdleArcade {

using Vestra::Localization::LocalizedLabel;

UpgradeItemUI* UpgradeItemUI::CreateRow(Engine::Runtime& runtime, const Engine::Template& itemTemplate,
                                        Engine::GameObject& parent, size_t index, Engine::Vector2 step,
                                        const std::string& owner) {
    Engine::InstantiateResult result = Engine::Instantiate(runtime, itemTemplate, &parent);
    UpgradeItemUI* item = result.object ? result.object->GetComponent<UpgradeItemUI>() : nullptr;
    if (!item) {
        Engine::Log::Error("{}: the item template has no UpgradeItemUI on its root{}", owner,
                           result.error.empty() ? "" : ": " + result.error);
        // The object was already created under parent, so it is removed here rather than left
        // behind as an unusable row.
        if (result.object) runtime.Destroy(*result.object);
        return nullptr;
    }
    // The offset is added to the template's own position, so row 0 stays there; with a step of (0,
    // -100), row 2 sits 200 lower.
    if (auto* rect = result.object->GetComponent<Engine::RectTransform>())
        rect->m_AnchoredPosition = rect->m_AnchoredPosition + step * static_cast<float>(index);
    return item;
}

void UpgradeItemUI::OnEnable() {
    if (CoinButton) m_OnClick = CoinButton->OnClick.Subscribe([this] { HandleUpgradeBtnClick(); });
    if (TransitionScale.Duration > 0) {
        Engine::Transform& t = GetGameObject().GetTransform();
        m_ScaleIn.Kill();
        // Set before the tween is made, so the row stays invisible during the delay too.
        t.SetLocalScale({0, 0, 0});
        m_ScaleIn = Engine::Tweens::Scale(t, 1.f, TransitionScale.Duration).SetDelay(TransitionScale.Delay);
        if (!m_ScaleIn.IsActive()) t.SetLocalScale({1, 1, 1});  // no tween system: appear at once
    }
}

void UpgradeItemUI::OnDisable() {
    m_OnClick.Unsubscribe();
    m_ScaleIn.Kill();
    // A row disabled in the middle of its tween would otherwise keep a partial scale, which
    // OnEnable does not reset when Duration is 0.
    GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
}

void UpgradeItemUI::SetButtonStatus(bool status) {
    if (CoinButton) CoinButton->m_Interactable = status;
}

void UpgradeItemUI::Refresh(int balance) {
    UpgradeManager* manager = UpgradePurchase::Upgrades();
    const int price = UpgradePurchase::PriceOf(manager, Upgradable);
    if (ItemLevelPlaceholder && manager)
        LocalizedLabel::Show(*ItemLevelPlaceholder, kLevelKey,
                             {std::to_string(manager->GetCurrentLevelForUpgradable(Upgradable))});
    if (CoinTextPlaceholder) {
        if (UpgradePurchase::IsForSale(price)) CoinCountLabel::ShowNumber(*CoinTextPlaceholder, std::to_string(price));
        else LocalizedLabel::Show(*CoinTextPlaceholder, kMaxKey);
    }
    // A balance equal to the price is enough here: 50 coins buy at 50, whereas TabPanelItemUI
    // offers coins only above the price.
    SetButtonStatus(UpgradePurchase::CanPayAtLeast(price, balance));
}

void UpgradeItemUI::HandleUpgradeBtnClick() {
    // Checked before selling because the balance is read through Coins() afterwards without
    // another test.
    if (!UpgradePurchase::Upgrades() || !UpgradePurchase::Coins()) {
        Engine::Log::Error("UpgradeItemUI '{}': no UpgradeManager or CurrencyManager is registered with TarvoSDK",
                           GetGameObject().Name());
        return;
    }
    const bool bought = PanelManager ? PanelManager->HandleUpgrade(Upgradable) : UpgradePurchase(Upgradable).Execute();
    // The balance is read after the attempt, so a sale shows the new level and the coins left, and
    // a refused one still corrects the button.
    Refresh(UpgradePurchase::Coins()->GetCurrencyCount(Currency::COINS));
    if (bought) UpgradePurchase::OfferInterstitial();
}

}  // namespace Tarvo::Tech::IdleArcade

bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeItemUI::ScaleInTransition>::Read(
    const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradeItemUI::ScaleInTransition& out, FieldContext& ctx) {
    // Read into a local first, so a failed read leaves out untouched.
    Tarvo::Tech::IdleArcade::UpgradeItemUI::ScaleInTransition t;
    if (!RecordReader(j, "scale-in transition", ctx)
             .Key("Delay", t.Delay)
             .Key("Duration", t.Duration)
             .Read())
        return false;
    out = t;
    return true;
}
