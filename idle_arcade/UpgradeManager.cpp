/*
 * Keeps a level for each upgradable, prices the next one and opens the upgrade panels. Init fills
 * three maps, with configs from the upgrade data, payloads from the store and panels from the
 * scene's list, and the lookups, pricing and popups then read them. A level change goes from
 * IncrementUpgradableLevel into the payload map, then to the store, then out to the OnUpgrade
 * subscribers. The JSON functions near the end set the stored form of a level and reject anything
 * that is not one. Before Init, each upgradable reads as level 1 and none has a price.
 */
#include "idle_arcade/UpgradeManager.h"

#include "engine/scene/RecordReader.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CostFunctions.h"
#include "screens/CameraSwitcher.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
// GetCurrentPayloadOfUpgradable returns a reference to this when the map has no entry, so it must
// outlive the call; a local default would dangle.
const UpgradeManager::Payload kFreshPayload{};
}  // namespace

void UpgradeManager::Init() {
    // The flag is set before any work, so a repeated call, even one made from a panel's own Init,
    // neither clears the maps nor initialises the panels twice.
    if (m_Initialised) return;
    m_Initialised = true;

    m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (!m_DBManager)
        Engine::Log::Error("UpgradeManager: no DBManager is registered with TarvoSDK; upgrade levels are not saved");
    m_UpgradableToConfig.clear();
    m_UpgradableToPayload.clear();
    m_UpgradePanelDict.clear();

    // Data set in the scene wins as soon as it has a source or one entry. If loading fails too,
    // the config map stays empty and GetCostOfUpgradeFor answers -1 for everything.
    if (m_UpgradeData.Source.empty() && m_UpgradeData.UpgradeConfigs.empty()) {
        std::string error;
        if (auto loaded =
                UpgradeData::LoadContent(GetRuntime().Config().contentDirectory, UpgradeData::kDefaultPath, error))
            m_UpgradeData = std::move(*loaded);
        else
            Engine::Log::Error("UpgradeManager: {}; no upgrade can be bought", error);
    }
    for (const UpgradeData::Config& config : m_UpgradeData.UpgradeConfigs) {
        if (!m_UpgradableToConfig.emplace(config.Upgradable, config).second)
            Engine::Log::Error("UpgradeManager: {} has a second entry for {}; the first one is used",
                               m_UpgradeData.Source, kUpgradableNames.ToName(config.Upgradable));
    }

    // Upgradables without a config entry get a payload as well. The name is the storage key, so
    // changing a name in kUpgradableNames would cut the saved level off from its upgradable.
    for (Upgradable u : kAllUpgradables) {
        const std::string key(kUpgradableNames.ToName(u));
        m_UpgradableToPayload[u] = m_DBManager ? m_DBManager->GetPayload(key, DefaultPayload()) : DefaultPayload();
    }

    for (const PanelConfig& config : m_PanelConfigs) {
        if (!config.Panel) {
            Engine::Log::Error("UpgradeManager: the {} panel config names no panel", kPanelTypeNames.ToName(config.PanelType));
            continue;
        }
        // Panels come last because each receives this manager, and by now levels and prices can be
        // read from it.
        config.Panel->Init(*this);
        // A later config of the same type replaces the earlier one here, whereas for upgrade
        // configs the first entry stays.
        m_UpgradePanelDict[config.PanelType] = config;
    }
}

int UpgradeManager::GetCurrentLevelForUpgradable(Upgradable upgradable) const {
    return GetCurrentPayloadOfUpgradable(upgradable).CurrentLevel;
}

const UpgradeManager::Payload& UpgradeManager::GetCurrentPayloadOfUpgradable(Upgradable upgradable) const {
    // A reference into the map stays valid while other entries are added and shows later
    // increments; the fallback stays at level 1.
    auto it = m_UpgradableToPayload.find(upgradable);
    return it == m_UpgradableToPayload.end() ? kFreshPayload : it->second;
}

const UpgradeData::Config& UpgradeManager::GetUpgradeConfigForUpgradable(Upgradable upgradable) const {
    // There is no neutral config to return for a missing entry, so a caller that can't be sure
    // asks HasConfigFor first, as LevelsAreValid does.
    auto it = m_UpgradableToConfig.find(upgradable);
    if (it == m_UpgradableToConfig.end())
        throw std::out_of_range("UpgradeManager: no upgrade data entry for " + std::string(kUpgradableNames.ToName(upgradable)) +
                                (m_UpgradeData.Source.empty() ? "" : " in " + m_UpgradeData.Source));
    return it->second;
}

float UpgradeManager::GetCostOfUpgradeFor(Upgradable upgradable) const {
    auto it = m_UpgradableToConfig.find(upgradable);
    if (it == m_UpgradableToConfig.end()) {
        Engine::Log::Error("UpgradeManager: no upgrade data entry for {}; it is not for sale",
                           kUpgradableNames.ToName(upgradable));
        return -1.f;
    }
    const UpgradeData::Config& config = it->second;
    const int level = GetCurrentLevelForUpgradable(upgradable);
    Engine::Log::Debug("{} {} {}", kUpgradableNames.ToName(upgradable), level, config.MaxUpgradeLevel);
    // At or above: a level stored past the maximum must never be priced and sold again.
    if (level >= config.MaxUpgradeLevel) return -1.f;
    // The price is worked out from the current level, not the one being bought. With a maximum of
    // 5, levels 1 to 4 have a price and level 5 has none, which makes four purchases.
    switch (config.GrowthFunction) {
        case GrowthFunction::Linear: return CostFunctions::LinearCost(config.StartingCost, level, config.LinearRate);
        case GrowthFunction::Exponential:
            return CostFunctions::ExponentialCost(config.StartingCost, level, config.GrowthRate);
    }
    return 0.f;
}

void UpgradeManager::IncrementUpgradableLevel(Upgradable upgradable) {
    // A value without a name has no storage key, so it is turned away before the map or the store
    // changes.
    if (!kUpgradableNames.Contains(upgradable)) {
        Engine::Log::Error("UpgradeManager: cannot raise the level of unknown upgradable {}",
                           static_cast<int32_t>(upgradable));
        return;
    }
    const int oldLevel = GetCurrentLevelForUpgradable(upgradable);
    // Adding one to the largest int would overflow, which is undefined behaviour.
    if (oldLevel == std::numeric_limits<int32_t>::max()) {
        Engine::Log::Warning("UpgradeManager: {} is at the highest storable level", kUpgradableNames.ToName(upgradable));
        return;
    }
    const Payload payload{oldLevel + 1};
    m_UpgradableToPayload[upgradable] = payload;
    // Without a store the level still rises in memory and subscribers still hear of it, but it is
    // lost when the program ends.
    if (m_DBManager) {
        m_DBManager->SetPayload(std::string(kUpgradableNames.ToName(upgradable)), payload);
        // The coins are already gone from the balance; a crash must not lose what they bought.
        m_DBManager->CommitDB();
    }
    // This comes last so that a subscriber that asks the manager for the level gets the same
    // number it was passed.
    if (OnUpgrade.HasSubscribers()) OnUpgrade.Invoke(upgradable, payload.CurrentLevel);
}

const UpgradeManager::PanelConfig* UpgradeManager::PanelFor(PanelType type) const {
    auto it = m_UpgradePanelDict.find(type);
    // Init stores only configs that have a panel; the second test covers a reference that has
    // become empty since.
    if (it == m_UpgradePanelDict.end() || !it->second.Panel) {
        Engine::Log::Error("UpgradeManager: no {} panel is registered", kPanelTypeNames.ToName(type));
        return nullptr;
    }
    return &it->second;
}

void UpgradeManager::ShowPopup(PanelType type) {
    const PanelConfig* config = PanelFor(type);
    if (!config) return;
    config->Panel->ShowPopup();
    if (CameraSwitcher* switcher = CameraSwitcher::Instance())
        switcher->SwitchCameraPermanent(config->CameraToFocus);
    else
        Engine::Log::Warning("UpgradeManager: no CameraSwitcher in the scene to show {}",
                             Tarvo::Tech::kCamerasNames.ToName(config->CameraToFocus));
}

void UpgradeManager::HidePopup(PanelType type) {
    if (const PanelConfig* config = PanelFor(type)) config->Panel->HidePopup();
}

void UpgradeManager::DebugShowPopup(PanelType type) {
    if (const PanelConfig* config = PanelFor(type)) config->Panel->ShowPopup();
}

void UpgradeManager::DebugHidePopup(PanelType type) {
    if (const PanelConfig* config = PanelFor(type)) config->Panel->HidePopup();
}

void to_json(nlohmann::json& j, const UpgradeManager::Payload& payload) {
    j = nlohmann::json{{"CurrentLevel", payload.CurrentLevel}};
}

void from_json(const nlohmann::json& j, UpgradeManager::Payload& payload) {
    if (!j.is_object())
        throw std::invalid_argument(std::string("expected {\"CurrentLevel\": n}, found ") + j.type_name());
    auto it = j.find("CurrentLevel");
    if (it == j.end()) throw std::invalid_argument("\"CurrentLevel\" is missing");
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("\"CurrentLevel\" must be an integer, found ") + it->type_name());
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    // An unsigned number too large for int64_t could turn negative when read as one, so anything
    // above the limit becomes kHighest + 1 and fails the range test. For example, 3000000000
    // becomes 2147483648 and is refused, while the message still shows the number as it was
    // stored.
    const bool huge = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(kHighest);
    const int64_t level = huge ? kHighest + 1 : it->get<int64_t>();
    if (level < 1 || level > kHighest)
        throw std::invalid_argument("\"CurrentLevel\" " + it->dump() + " is not a level (1 or more)");
    // Assigned only after every check, so a throw leaves the payload as it was.
    payload.CurrentLevel = it->get<int32_t>();
}

}  // namespace Tarvo::Tech::IdleArcade

bool Engine::FieldCodec<Tarvo::Tech::IdleArcade::UpgradeManager::PanelConfig>::Read(
    const nlohmann::json& j, Tarvo::Tech::IdleArcade::UpgradeManager::PanelConfig& out, FieldContext& ctx) {
    // Reading into a local keeps the caller's config unchanged when a key fails to convert.
    Tarvo::Tech::IdleArcade::UpgradeManager::PanelConfig config;
    if (!RecordReader(j, "panel config", ctx)
             .Key("PanelType", config.PanelType)
             .Key("Panel", config.Panel)
             .Key("CameraToFocus", config.CameraToFocus)
             .Read())
        return false;
    out = std::move(config);
    return true;
}
