#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/DBManager.h"
#include "foundation/ITarvoManager.h"
#include "idle_arcade/IUpgradePanel.h"
#include "idle_arcade/Upgradable.h"
#include "idle_arcade/UpgradeData.h"
#include "screens/Cameras.h"

namespace Tarvo::Tech::IdleArcade {

// The upgrade model: one level per upgradable (saved in DBManager under the member's name),
// the price of the next level, the announcement of every level change and the panel registry.
class UpgradeManager : public Engine::Component, public ITarvoManager {
public:
    enum class PanelType : int32_t { STYLISTS = 0, HAIRSTYLES = 1 };

    // The saved state of one upgradable; level 1 is the state before any purchase.
    struct Payload {
        int32_t CurrentLevel = 1;
    };
    struct PanelConfig {
        UpgradeManager::PanelType PanelType = UpgradeManager::PanelType::STYLISTS;
        Engine::Ref<IUpgradePanel> Panel;
        Cameras CameraToFocus = Cameras::DefaultCamera;  // frames the salon while the panel is open
    };
    using OnUpgradeEvent = Engine::Event<Upgradable, int>;

    // When the scene leaves it unset, Init reads the shipped asset (UpgradeData::kDefaultPath).
    UpgradeData m_UpgradeData;
    std::vector<PanelConfig> m_PanelConfigs;
    // Raised after every level change, once the new level is stored and committed.
    OnUpgradeEvent OnUpgrade;

    static Payload DefaultPayload() { return Payload{}; }

    // Builds the maps, restores every level from the store and initialises the panels.
    void Init() override;

    int GetCurrentLevelForUpgradable(Upgradable upgradable) const;
    const Payload& GetCurrentPayloadOfUpgradable(Upgradable upgradable) const;
    const Payload& PayloadForUpgradable(Upgradable upgradable) const {
        return GetCurrentPayloadOfUpgradable(upgradable);
    }
    // Throws std::out_of_range naming the upgradable and the asset when it has no entry.
    const UpgradeData::Config& GetUpgradeConfigForUpgradable(Upgradable upgradable) const;
    const UpgradeData::Config& ConfigForUpgradable(Upgradable upgradable) const {
        return GetUpgradeConfigForUpgradable(upgradable);
    }
    bool HasConfigFor(Upgradable upgradable) const { return m_UpgradableToConfig.count(upgradable) != 0; }

    // Price of the next level in coins; -1 once the level is at or above its maximum, and for an
    // upgradable without an entry (logged), so that nothing unpriced is ever sold.
    float GetCostOfUpgradeFor(Upgradable upgradable) const;
    // Raises the level by one, saves and commits it, then raises OnUpgrade. Checks neither the
    // maximum nor the balance: sales go through UpgradePurchase, which holds the commit until the
    // payment and the listeners' changes have joined it.
    void IncrementUpgradableLevel(Upgradable upgradable);

    // Opens the panel, then moves the view to its CameraToFocus.
    void ShowPopup(PanelType type);
    // Closes the panel only: the panel itself returns the camera.
    void HidePopup(PanelType type);
    // Open and close a panel without touching the camera.
    void DebugShowPopup(PanelType type);
    void DebugHidePopup(PanelType type);

    bool IsInitialised() const { return m_Initialised; }

private:
    const PanelConfig* PanelFor(PanelType type) const;

    std::map<Upgradable, UpgradeData::Config> m_UpgradableToConfig;
    std::map<Upgradable, Payload> m_UpgradableToPayload;
    std::map<PanelType, PanelConfig> m_UpgradePanelDict;
    Engine::Ref<DBManager> m_DBManager;
    bool m_Initialised = false;
};

inline constexpr auto kPanelTypeNames = Engine::MakeEnumNames<UpgradeManager::PanelType>(
    "panel type", {{"STYLISTS", UpgradeManager::PanelType::STYLISTS}, {"HAIRSTYLES", UpgradeManager::PanelType::HAIRSTYLES}});

// Stored as {"CurrentLevel": n}; anything else (another type, a level below 1) does not convert,
// so the store answers the default with a warning naming the key.
void to_json(nlohmann::json& j, const UpgradeManager::Payload& payload);
void from_json(const nlohmann::json& j, UpgradeManager::Payload& payload);

}  // namespace Tarvo::Tech::IdleArcade

// Panel types are written by name ("STYLISTS") or by value.
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeManager::PanelType>
    : Engine::NamedEnumCodec<Tarvo::Tech::IdleArcade::kPanelTypeNames> {};

// {"PanelType": "STYLISTS", "Panel": {"ref": "id"}, "CameraToFocus": "StylistUpgradeCamera"}; the
// enumerations by name or by value, the camera DefaultCamera when absent.
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeManager::PanelConfig> {
    static constexpr const char* TypeName() { return "upgrade panel config"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradeManager::PanelConfig& out,
                     FieldContext& ctx);
};
