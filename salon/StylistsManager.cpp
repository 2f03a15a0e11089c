/*
 * Hires up to two stylists and hands them chairs with waiting customers. Start and
 * ActivateStylistForFirstTime hire from the current upgrade levels without an effect, while the
 * upgrade event hires at the moment of purchase with particles. Both routes end in Hire, which
 * leaves an occupied slot alone, so they may overlap. Update then looks each frame for a free
 * stylist and gives out at most one chair.
 */
#include "salon/StylistsManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/EventJournal.h"
#include "foundation/Particles.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/UpgradeManager.h"
#include "salon/ParticleManager.h"
#include "salon/SalonChair.h"
#include "salon/SalonManager.h"
#include "salon/StylistController.h"

namespace Tarvo::Tech {

using IdleArcade::Upgradable;
using IdleArcade::UpgradeManager;

namespace {
// The level bought first: the one that hires.
constexpr int kHiringLevel = 2;
}  // namespace

void StylistsManager::Awake() {
    // OnEnable subscribes through this reference, so it has to be found before then. Without it
    // there is no subscription and HireFromLevels returns at once.
    m_UpgradeManager = Engine::RefTo(TarvoSDK::TryGet<UpgradeManager>());
    if (!m_UpgradeManager) Engine::Log::Error("StylistsManager: no UpgradeManager is registered with TarvoSDK; nobody is hired");
}

void StylistsManager::OnEnable() {
    if (m_UpgradeManager)
        m_UpgradeSubscription =
            m_UpgradeManager->OnUpgrade.Subscribe([this](Upgradable upgradable, int level) { OnUpgrade(upgradable, level); });
}

// The subscribed callback captures this, so it must not outlast the component's active time.
void StylistsManager::OnDisable() { m_UpgradeSubscription.Unsubscribe(); }

void StylistsManager::Start() {
    m_SalonManager = Engine::RefTo(SalonManager::Instance());
    HireFromLevels();
}

StylistController* StylistsManager::StylistONE() const { return m_StylistONE.Get(); }
StylistController* StylistsManager::StylistTWO() const { return m_StylistTWO.Get(); }

void StylistsManager::ActivateStylistForFirstTime() { HireFromLevels(); }

// Level 1 means not yet hired; a level of 2 or more, say 4, hires. Calling this again is harmless,
// because Hire skips a filled slot.
void StylistsManager::HireFromLevels() {
    if (!m_UpgradeManager) return;
    if (m_UpgradeManager->GetCurrentLevelForUpgradable(Upgradable::STYLIST_1) > 1) Hire(true, false);
    if (m_UpgradeManager->GetCurrentLevelForUpgradable(Upgradable::STYLIST_2) > 1) Hire(false, false);
}

void StylistsManager::OnUpgrade(Upgradable upgradable, int newLevel) {
    // Levels above 2 improve a stylist who is already hired, so their events are ignored here.
    if (newLevel != kHiringLevel) return;
    if (upgradable == Upgradable::STYLIST_1) Hire(true, true);
    else if (upgradable == Upgradable::STYLIST_2) Hire(false, true);
}

// Fills the slot of one stylist from its template. The slot is written only after a
// StylistController has been found, so a failed attempt leaves it empty and a later call can try
// again.
void StylistsManager::Hire(bool one, bool withEffect) {
    Engine::Ref<StylistController>& slot = one ? m_StylistONE : m_StylistTWO;
    if (slot) return;
    const Engine::Template& prefab = one ? m_StylistONEPrefab : m_StylistTWOPrefab;
    const char* name = one ? "ONE" : "TWO";
    if (!prefab) {
        Engine::Log::Error("StylistsManager: the template of stylist {} is not set", name);
        return;
    }
    const Engine::GameObject* spawn = (one ? m_SpawnPointStylistOne : m_SpawnPointStylistTwo).Get();
    // Without a spawn point the stylist appears at this manager's own position.
    const Engine::Vector3 at = spawn ? spawn->GetTransform().Position() : GetTransform().Position();
    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), prefab, nullptr, at, Engine::Quaternion::Identity());
    if (!made.object) return;
    StylistController* stylist = made->GetComponent<StylistController>();
    if (!stylist) {
        Engine::Log::Error("StylistsManager: template '{}' has no StylistController", prefab.name);
        // Without this, an object that nothing controls would stay in the scene.
        GetRuntime().Destroy(*made.object);
        return;
    }
    // The type selects whose upgrade numbers set the walking speed and haircut time, so it
    // overrides whatever the template holds.
    stylist->m_StylistType = one ? StylistController::Stylist::ONE : StylistController::Stylist::TWO;
    slot = Engine::RefTo(stylist);
    if (withEffect) ParticleManager::Instance()->PlayParticle(Particles::Upgrade, at);
    Engine::EventJournal::Note("stylist_hired", [&] { return nlohmann::json{{"stylist", name}}; });
}

void StylistsManager::Update() { DispatchChairs(); }

void StylistsManager::DispatchChairs() {
    StylistController* one = m_StylistONE.Get();
    StylistController* two = m_StylistTWO.Get();
    // Stylist TWO alone is not dispatched: the panels sell ONE first.
    if (!one) return;
    SalonManager* salon = m_SalonManager.Get();
    if (!salon) return;
    if (!two) {
        // The salon is asked for a chair only once somebody is free, and a chair it returns is
        // assigned in the same call.
        if (!one->IsStylistFree) return;
        SalonChair* chair = salon->GetCustomerReadyChair();
        if (!chair) return;
        Engine::Log::Debug("Checked For Stlyist chair");
        one->AssignChairToStylist(*chair);
        Engine::Log::Debug("Assigned To Stylist");
        return;
    }
    if (!one->IsStylistFree && !two->IsStylistFree) return;
    SalonChair* chair = salon->GetCustomerReadyChair();
    if (!chair) return;
    // At least one of the two is free here, so if ONE is not, TWO must be.
    StylistController* chosen = one->IsStylistFree ? one : two;
    if (one->IsStylistFree && two->IsStylistFree) {
        const Engine::Vector3 c = chair->GetTransform().Position();
        const float toOne = Engine::Vector3::Distance(one->GetTransform().Position(), c);
        const float toTwo = Engine::Vector3::Distance(two->GetTransform().Position(), c);
        // With both free the nearer one goes: at distances 5 for ONE and 3 for TWO, TWO is chosen.
        // A tie goes to ONE.
        chosen = toTwo < toOne ? two : one;
    }
    chosen->AssignChairToStylist(*chair);
}

}  // namespace Tarvo::Tech
