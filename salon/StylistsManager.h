/*
 * Declares the manager that owns the two stylist slots, from hiring through to chair dispatch.
 * Templates and spawn points are its inputs, the upgrade subscription triggers hiring, and Update
 * drives the dispatch.
 */
#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "foundation/SingletonMB.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech {

class SalonManager;
class StylistController;
namespace IdleArcade {
class UpgradeManager;
}

// Hires the stylists from their upgrade levels and hands waiting chairs to them, nearest first.
class StylistsManager : public SingletonMB<StylistsManager> {
public:
    Engine::Template m_StylistONEPrefab;
    Engine::Template m_StylistTWOPrefab;
    // Optional: when unset, the stylist is placed at the manager's position.
    Engine::Ref<Engine::GameObject> m_SpawnPointStylistOne;
    Engine::Ref<Engine::GameObject> m_SpawnPointStylistTwo;

    // Re-runs the hire check on the current levels.
    void ActivateStylistForFirstTime();

    // Null while the stylist is not hired, so callers must check.
    StylistController* StylistONE() const;
    StylistController* StylistTWO() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnUpgrade(IdleArcade::Upgradable upgradable, int newLevel);
    void HireFromLevels();
    // `one` selects stylist ONE or TWO; `withEffect` plays the upgrade particle.
    void Hire(bool one, bool withEffect);
    void DispatchChairs();

    Engine::Ref<IdleArcade::UpgradeManager> m_UpgradeManager;
    Engine::Ref<SalonManager> m_SalonManager;
    // An empty slot means not hired, which is what Hire tests.
    Engine::Ref<StylistController> m_StylistONE;
    Engine::Ref<StylistController> m_StylistTWO;
    Engine::Subscription m_UpgradeSubscription;
};

}  // namespace Tarvo::Tech
