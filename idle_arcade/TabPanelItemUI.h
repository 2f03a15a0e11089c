#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "idle_arcade/SpriteListObject.h"
#include "idle_arcade/Upgradable.h"
#include "screens/TarvoProgressBar.h"

namespace Tarvo::Tech::IdleArcade {

class TabButtonUI;
class UpgradeMultiTabBrain;

// One upgradable in a tab: icon, titles, price, level bar, and exactly one of three buttons
// (buy with coins, buy with a rewarded advert, complete). A greyed coin button says why on its
// label; the advert is offered only while a rewarded advert is ready, and the offer follows
// the readiness while the item is shown.
class TabPanelItemUI : public Engine::Component {
public:
    enum class Offer { Coins, Rewarded, Complete };
    // The keys of the coin button's labels, the price at the maximum and the level marks.
    static constexpr const char* kBuyKey = "panel_upgrade";
    static constexpr const char* kTooFewCoinsKey = "panel_too_few_coins";
    static constexpr const char* kCapKey = "panel_level_cap";  // {0}: the panel level
    static constexpr const char* kMaxKey = "panel_max";
    static constexpr const char* kLevelKey = "panel_level_short";  // {0}: the level

    Engine::Ref<TarvoProgressBar> m_ProgressBar;
    Engine::Ref<Engine::Text> MinLevelTM;
    Engine::Ref<Engine::Text> MaxLevelTM;
    Engine::Ref<Engine::Text> TitleTM;
    Engine::Ref<Engine::Text> CostTM;
    Engine::Ref<Engine::Text> SubTitleTM;
    Engine::Ref<Engine::Button> CoinButton;
    Engine::Ref<Engine::Button> RVButton;
    Engine::Ref<Engine::Button> AvailableButton;
    Engine::Ref<Engine::Image> IconImage;
    Engine::Ref<Engine::Text> CoinButtonLabel;  // says why the coin button is greyed
    Engine::Ref<Engine::Image> CostIcon;        // the coin beside the price, hidden at the maximum
    Engine::Ref<IdleArcade::UpgradeMultiTabBrain> UpgradeMultiTabBrain;
    Upgradable ThisUpgradable = Upgradable::CASHIER;
    Engine::Ref<TabButtonUI> ItemBelongsToTabButtonUI;
    SpriteListObject SpriteList;
    int32_t CurrentLevelForUpgradable = 1;
    bool IsStaticSpriteItem = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The price beside the coin icon, or the maximum's mark without it.
    void SetCost(int costOfNextUpgrade);

    void PaintWithLevels(int availableCurrency, int costOfNextUpgrade);
    void PaintWithoutLevels(int availableCurrency, int costOfNextUpgrade);
    void SetMinLevels(int minLevel, int maxLevelsForEachItem);
    void ProgressToNextLevel(int minLevel, int maxLevelsForEachItem);
    void OverrideProgressTo(float progress);
    // Only the choice of button, for a balance that changed while the panel is open.
    void RefreshOffer(int availableCurrency, int costOfNextUpgrade) { PaintOffer(availableCurrency, costOfNextUpgrade); }

    void _HandleUpgradeBtnClick();
    void _HandleRVBtnClick();

    // Which button is shown; Complete also when none is configured.
    Offer ShownOffer() const;
    bool IsComplete() const { return AvailableButton && AvailableButton->GetGameObject().ActiveSelf(); }
    float BarProgress() const { return m_ProgressBar ? m_ProgressBar->Progress() : 0.f; }

private:
    void Show(Offer offer, bool coinInteractable, std::string_view coinLabelKey = kBuyKey,
              std::vector<std::string> parameters = {});
    void ShowCapped(int minLevel);
    bool RewardedReady() const;
    void PaintOffer(int availableCurrency, int cost);
    void SetIconForLevel(int level);
    void SetLevelLabels(int minLevel);
    bool HasUsedPurchases(int minLevel, int n) const;

    // The last offer chosen from the balance, kept to re-choose when the advert's readiness changes.
    bool m_FollowsAdverts = false;
    bool m_AdvertWasReady = false;
    int m_PaintedBalance = 0;
    int m_PaintedCost = 0;
    Engine::Subscription m_OnCoinClick;
    Engine::Subscription m_OnRVClick;
};

}  // namespace Tarvo::Tech::IdleArcade
