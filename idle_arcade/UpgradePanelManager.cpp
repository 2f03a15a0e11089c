/*
 * Runs a coin-only upgrade list: builds one row per configured upgradable, shows and hides the
 * list together with a camera, and passes purchases on to UpgradePurchase. The rows are built
 * once, by Start or by the first ShowPopup, whichever comes first; from then on CheckButtons
 * brings them up to date from the current levels and coin balance. Showing the list and repainting
 * after a purchase both go through delayed calls, which are held as members so that closing,
 * disabling or a newer request can cancel them. The codecs at the end read the list's
 * configuration from JSON.
 */
#include "idle_arcade/UpgradePanelManager.h"

#include "engine/ui/InputSystem.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RecordReader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/UpgradeItemUI.h"
#include "idle_arcade/UpgradeManager.h"
#include "idle_arcade/UpgradePurchase.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech::IdleArcade {

// Looks up only the managers still unset, so repeated calls are cheap and a reference assigned
// beforehand is kept. BuildItems and HandleUpgrade call it again because a manager may be
// registered after Awake.
void UpgradePanelManager::TakeManagers() {
    if (!m_DBManager) m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (!m_UpgradeManager) m_UpgradeManager = Engine::RefTo(TarvoSDK::TryGet<UpgradeManager>());
    if (!m_CurrencyManager) m_CurrencyManager = Engine::RefTo(TarvoSDK::TryGet<CurrencyManager>());
}

void UpgradePanelManager::Awake() {
    TakeManagers();
    if (!m_UpgradeManager || !m_CurrencyManager)
        Engine::Log::Error("UpgradePanelManager '{}': no UpgradeManager or CurrencyManager is registered with TarvoSDK",
                           GetGameObject().Name());
}

void UpgradePanelManager::Start() { BuildItems(); }

void UpgradePanelManager::OnEnable() {
    // The subscriptions capture this, so they are held as members and dropped in OnDisable.
    if (m_CloseButton) m_OnClose = m_CloseButton->OnClick.Subscribe([this] { HandleCloseBtnClick(); });
    m_OnEscape = Engine::InputSystem::OnEscape(GetRuntime(), [this] {
        // A show still waiting counts as open, so the back control can cancel it during the second
        // before the list appears. With neither open nor pending, the press is ignored here.
        if ((m_PopupParent && m_PopupParent->ActiveSelf()) || m_DelayedShow.IsActive()) HandleCloseBtnClick();
    });
}

void UpgradePanelManager::OnDisable() {
    m_OnClose.Unsubscribe();
    m_OnEscape.Unsubscribe();
    m_DelayedShow.Kill();
    m_DelayedCheck.Kill();
}

// Picks the picture for a level, going round the list when there are more levels than pictures.
// The result is never null and points into config, so it must not outlive the config entry.
const std::string* UpgradePanelManager::IconFor(const Config& config, int level) const {
    if (!config.HasMultipleIcons || config.Icons.IconList.empty()) return &config.Icon;
    const auto& list = config.Icons.IconList;
    const long long n = static_cast<long long>(list.size());
    // Levels start at 1, so with 3 pictures levels 1, 2, 3 give indices 0, 1, 2 and level 4 gives
    // 0 again. Adding n before the second remainder keeps the index in range for levels below 1:
    // level 0 gives (-1 + 3) % 3 = 2. The signed wide type is needed because an unsigned size
    // would turn the -1 into a huge number.
    return &list[static_cast<size_t>(((static_cast<long long>(level) - 1) % n + n) % n)];
}

void UpgradePanelManager::BuildItems() {
    if (m_Built) return;
    // Set before the template check, so a missing template is reported once and the build is not
    // tried again.
    m_Built = true;
    TakeManagers();
    if (!m_ItemTemplate) {
        Engine::Log::Error("UpgradePanelManager '{}': m_ItemTemplate is unset", GetGameObject().Name());
        return;
    }
    Engine::GameObject* parent = m_ItemContentParent ? m_ItemContentParent.Get() : &GetGameObject();
    const int balance = m_CurrencyManager ? m_CurrencyManager->GetCurrencyCount(Currency::COINS) : 0;
    for (size_t i = 0; i < m_UpgradablesToDisplay.size(); ++i) {
        const Config& config = m_UpgradablesToDisplay[i];
        UpgradeItemUI* item = UpgradeItemUI::CreateRow(GetRuntime(), m_ItemTemplate, *parent, i, m_ItemStep,
                                                       "UpgradePanelManager '" + GetGameObject().Name() + "'");
        if (!item) continue;
        item->PanelManager = *this;
        item->TransitionScale.Delay = 0;
        item->Upgradable = config.Upgradable;
        if (item->ItemTitle) Vestra::Localization::LocalizedLabel::Show(*item->ItemTitle, config.Title);
        // Without an UpgradeManager the row starts with the picture of level 1.
        const int level = m_UpgradeManager ? m_UpgradeManager->GetCurrentLevelForUpgradable(config.Upgradable) : 1;
        if (item->IconPlaceholder) item->IconPlaceholder->m_Sprite = *IconFor(config, level);
        item->Refresh(balance);
        m_ItemsInPanel.emplace_back(item);
    }
}

// Repaints the rows from one reading of the balance. Called directly by ShowPopup and, after a
// purchase, through the delayed check.
void UpgradePanelManager::CheckButtons() {
    const int balance = m_CurrencyManager ? m_CurrencyManager->GetCurrencyCount(Currency::COINS) : 0;
    for (size_t i = 0; i < m_ItemsInPanel.size(); ++i) {
        UpgradeItemUI* item = m_ItemsInPanel[i].Get();
        if (!item) continue;
        item->Refresh(balance);
        if (!m_UpgradeManager || !m_UpgradeManager->HasConfigFor(item->Upgradable)) continue;
        const UpgradeData::Config& config = m_UpgradeManager->ConfigForUpgradable(item->Upgradable);
        const int level = m_UpgradeManager->GetCurrentLevelForUpgradable(item->Upgradable);
        if (level >= config.MaxUpgradeLevel) {
            Engine::Log::Debug("UpgradePanelManager: {} is complete at level {} of {}", kUpgradableNames.ToName(item->Upgradable),
                               level, config.MaxUpgradeLevel);
            // Comes after Refresh so that a completed upgradable ends with its button off,
            // whatever the balance allowed.
            item->SetButtonStatus(false);
        }
        if (i < m_UpgradablesToDisplay.size() && item->IconPlaceholder)
            item->IconPlaceholder->m_Sprite = *IconFor(m_UpgradablesToDisplay[i], level);
    }
}

void UpgradePanelManager::ShowPopup(Engine::GameObject* cam) {
    // Does nothing once the rows exist; it covers a show requested before Start has run.
    BuildItems();
    m_ZoomCamera = Engine::RefTo(cam);
    CheckButtons();
    if (cam) cam->SetActive(true);
    // A second request restarts the wait, so only one delayed show is pending at a time.
    m_DelayedShow.Kill();
    // The callback holds a Ref and tests it, because the component may be gone when the delay
    // ends.
    Engine::Ref<UpgradePanelManager> self(this);
    m_DelayedShow = Engine::Tweens::DelayedCall(
        kShowDelaySeconds,
        [self] {
            if (self && self->m_PopupParent) self->m_PopupParent->SetActive(true);
        },
        &GetGameObject());
    if (!m_DelayedShow.IsActive() && m_PopupParent) m_PopupParent->SetActive(true);  // no tween system
}

void UpgradePanelManager::HidePopup() {
    m_DelayedShow.Kill();  // a show still waiting would open the list after it was closed
    if (m_ZoomCamera) m_ZoomCamera->SetActive(false);
    if (m_PopupParent) m_PopupParent->SetActive(false);
}

// Relies on Execute to decide the sale from the price and balance of this moment, so a button that
// has not been repainted yet cannot sell a level the player can no longer afford.
bool UpgradePanelManager::HandleUpgrade(Upgradable upgradable) {
    TakeManagers();
    if (!m_UpgradeManager) return false;
    if (!UpgradePurchase(upgradable).Execute()) {
        Engine::Log::Warning("UpgradePanelManager '{}': {} is complete or too dear; nothing is bought",
                             GetGameObject().Name(), kUpgradableNames.ToName(upgradable));
        return false;
    }
    // The counter and the stylists' manager hire (and save the hire) on the level's OnUpgrade,
    // inside the purchase's one save.
    m_DelayedCheck.Kill();
    Engine::Ref<UpgradePanelManager> self(this);
    // Killing the earlier check merges quick purchases into one repaint: sales at 0 s and 0.05 s
    // lead to a single CheckButtons at about 0.15 s.
    m_DelayedCheck = Engine::Tweens::DelayedCall(
        kRecheckDelaySeconds,
        [self] {
            if (self) self->CheckButtons();
        },
        &GetGameObject());
    // Without a running delayed call the rows are repainted at once instead.
    if (!m_DelayedCheck.IsActive()) CheckButtons();
    return true;
}

}  // namespace Tarvo::Tech::IdleArcade

using Tarvo::Tech::IdleArcade::UpgradePanelManager;

// Defined outside the Tarvo namespaces because a member of an Engine specialization has to be
// defined in a namespace that encloses it.
bool Engine::FieldCodec<UpgradePanelManager::IconConfig>::Read(const nlohmann::json& j,
                                                               UpgradePanelManager::IconConfig& out,
                                                               FieldContext& ctx) {
    UpgradePanelManager::IconConfig c;
    if (!RecordReader(j, "icon config", ctx).Key("IconList", c.IconList).Read()) return false;
    out = std::move(c);
    return true;
}

// Fills a local record and moves it out only after the whole read succeeds, so a failed read
// leaves out as it was. A new Config member needs a Key here.
bool Engine::FieldCodec<UpgradePanelManager::Config>::Read(const nlohmann::json& j, UpgradePanelManager::Config& out,
                                                           FieldContext& ctx) {
    UpgradePanelManager::Config c;
    if (!RecordReader(j, "upgrade list config", ctx)
             .Key("HasMultipleIcons", c.HasMultipleIcons)
             .Key("Icon", c.Icon)
             .Key("Icons", c.Icons)
             .Key("Title", c.Title)
             .Key("Upgradable", c.Upgradable)
             .Read())
        return false;
    out = std::move(c);
    return true;
}
