/*
 * Builds a list of upgrade rows from the configuration and keeps them in step with the player's
 * coins. Init subscribes to upgrades and balance changes, then creates one row per configured
 * entry; later events only refresh the existing rows through CheckButtons. Balance changes are
 * ignored while the pop-up is hidden, so ShowPopup refreshes before opening. The JSON reader for
 * one entry is at the end.
 */
#include "idle_arcade/SingleTabUpgradePanel.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RecordReader.h"
#include "engine/ui/RectTransform.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/UpgradeItemUI.h"
#include "engine/ui/InputSystem.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradePurchase.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech::IdleArcade {

void SingleTabUpgradePanel::OnEnable() {
    if (m_CloseButton) m_OnClose = m_CloseButton->OnClick.Subscribe([this] { HandleCloseBtnClick(); });
    m_OnEscape = Engine::InputSystem::OnEscape(GetRuntime(), [this] {
        // The back control is heard whenever the component is enabled, so a press counts only
        // while the pop-up is open.
        if (m_PopupParent && m_PopupParent->ActiveSelf()) HandleCloseBtnClick();
    });
}

// Only the close controls are dropped. The upgrade and balance subscriptions are made in Init, and
// OnEnable would not bring them back.
void SingleTabUpgradePanel::OnDisable() {
    m_OnClose.Unsubscribe();
    m_OnEscape.Unsubscribe();
}

void SingleTabUpgradePanel::Init(UpgradeManager& upgradeManager) {
    m_UpgradeManager = upgradeManager;
    m_CurrencyManager = Engine::RefTo(UpgradePurchase::Coins());
    // Every level change moves the balance or a price: the rows follow it.
    m_OnUpgrade = upgradeManager.OnUpgrade.Subscribe([this](Upgradable u, int) { OnUpgrade(u); });
    if (m_CurrencyManager)
        m_OnBalance = m_CurrencyManager->OnCurrencyCountChanged.Subscribe([this](Tarvo::Tech::Currency, int) {
            if (m_PopupParent && m_PopupParent->ActiveInHierarchy()) CheckButtons();
        });
    // Rows from an earlier Init go first, or a second call would double the list. This precedes
    // the template check, so a missing template leaves an empty list rather than stale rows.
    for (auto& item : m_ItemsInPanel)
        if (item) GetRuntime().Destroy(item->GetGameObject());
    m_ItemsInPanel.clear();
    if (!m_ItemTemplate) {
        Engine::Log::Error("SingleTabUpgradePanel '{}': m_ItemTemplate is unset", GetGameObject().Name());
        return;
    }
    Engine::GameObject* parent = m_ItemContentParent ? m_ItemContentParent.Get() : &GetGameObject();
    const int balance = m_CurrencyManager ? m_CurrencyManager->GetCurrencyCount(Currency::COINS) : 0;
    for (size_t i = 0; i < m_UpgradablesToDisplay.size(); ++i) {
        const Config& config = m_UpgradablesToDisplay[i];
        UpgradeItemUI* item = UpgradeItemUI::CreateRow(GetRuntime(), m_ItemTemplate, *parent, i, m_ItemStep,
                                                       "SingleTabUpgradePanel '" + GetGameObject().Name() + "'");
        // A row that could not be created is skipped, but i still advances. Later rows keep the
        // index and delay of their configuration entry, and m_ItemsInPanel may end up shorter than
        // the configuration.
        if (!item) continue;
        // Staggers the rows: entries 0, 1 and 2 get delays of 0.2, 0.3 and 0.4.
        item->TransitionScale.Delay = 0.2f + 0.1f * static_cast<float>(i);
        // Refresh receives only the balance, so what the row sells is set on it beforehand.
        item->Upgradable = config.Upgradable;
        if (item->ItemTitle) Vestra::Localization::LocalizedLabel::Show(*item->ItemTitle, config.Title);
        if (item->IconPlaceholder) item->IconPlaceholder->m_Sprite = config.Icon;
        item->Refresh(balance);
        m_ItemsInPanel.emplace_back(item);
    }
}

void SingleTabUpgradePanel::CheckButtons() {
    // Read once so that all rows are judged against the same balance; without a currency manager
    // it counts as 0.
    const int balance = m_CurrencyManager ? m_CurrencyManager->GetCurrencyCount(Currency::COINS) : 0;
    for (auto& item : m_ItemsInPanel)
        if (item) item->Refresh(balance);
}

// The argument is ignored because the rows share one balance: buying one upgrade can make another
// unaffordable.
void SingleTabUpgradePanel::OnUpgrade(Upgradable /*upgradable*/) { CheckButtons(); }

void SingleTabUpgradePanel::ShowPopup() {
    CheckButtons();
    if (m_PopupParent) m_PopupParent->SetActive(true);
}

void SingleTabUpgradePanel::HidePopup() {
    if (m_PopupParent) m_PopupParent->SetActive(false);
}

}  // namespace Tarvo::Tech::IdleArcade

bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::SingleTabUpgradePanel::Config>::Read(
    const nlohmann::json& j, Tarvo::Tech::IdleArcade::SingleTabUpgradePanel::Config& out, FieldContext& ctx) {
    Tarvo::Tech::IdleArcade::SingleTabUpgradePanel::Config c;
    if (!RecordReader(j, "upgrade config", ctx)
             .Key("Icon", c.Icon)
             .Key("Title", c.Title)
             .Key("Upgradable", c.Upgradable)
             .Read())
        return false;
    // Reached only after a complete read, so a failure leaves out unchanged.
    out = std::move(c);
    return true;
}
