#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "foundation/SingletonMB.h"
#include "salon/ServiceType.h"

namespace Engine {
class Animator;
}

namespace Tarvo::Tech {

namespace IdleArcade {
class IUnlockItem;
}

class AdsManager;
class DBManager;
class ICustomerPoint;
class PlayerController;
class SalonChair;
class StackCounterZone;

// Runs the salon floor: the usable chairs and stack counters, customers spawned at the door
// while a chair is free, and the saved count of chairs the player has unlocked.
class SalonManager : public SingletonMB<SalonManager> {
public:
    static constexpr const char* KEY_CHAIRS_UNLOCKED_COUNT = "KEY_CHAIRS_UNLOCKED_COUNT";

    struct CustomerSpawn {
        float Chance = 1;
        ServiceType Service = ServiceType::HAIRCUT;
        double Weight = 0;  // cumulative, computed at start
    };

    Engine::Ref<PlayerController> m_PlayerController;
    Engine::Ref<Engine::Animator> m_DoorAnimator;
    Engine::Ref<Engine::GameObject> m_EntryPoint;
    Engine::Ref<Engine::GameObject> m_ExitPoint;
    Engine::Ref<ICustomerPoint> m_SalonCounter;
    Engine::Vector2 m_RandomCustomerSpawnTime{2, 5};
    Engine::Template m_MaleHaircutCustomer;
    Engine::Template m_FemaleHaircutCustomer;
    Engine::Template m_HairDyeCustomer;
    std::vector<CustomerSpawn> m_CustomerTypes;
    // Taken from TarvoSDK at start when unset.
    Engine::Ref<DBManager> m_DBManager;
    Engine::Ref<AdsManager> m_AdsManager;

    ICustomerPoint* SalonCounter() const { return m_SalonCounter.Get(); }
    Engine::GameObject* ExitPoint() const { return m_ExitPoint.Get(); }
    PlayerController* GetPlayerController() const { return m_PlayerController.Get(); }

    SalonChair* GetEmptyChair();
    SalonChair* GetCustomerReadyChair();
    Engine::GameObject* GetStackCounterLocation(ServiceType type) const;
    void AddChairToList(SalonChair& chair);
    void OnChairUnlocked();
    void SpawnCustomer();

    int32_t ChairUnlockedCount() const { return m_ChairUnlockedCount; }
    const std::vector<Engine::Ref<SalonChair>>& SalonChairs() const { return m_SalonChairs; }
    const std::vector<Engine::Ref<StackCounterZone>>& AllStackCounters() const { return m_AllStackCounters; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsAnyChairEmpty() const { return m_IsAnyChairEmpty; }
    float CustomerSpawnInterval() const { return m_CustomerSpawnInterval; }
    // Has its DisplayObject (or, without one, its own object) active in the scene.
    static bool IsUsable(const IdleArcade::IUnlockItem& item);
    // A stack counter of `type` stands on an open tile.
    bool IsCounterOpen(ServiceType type) const;

protected:
    int32_t m_ChairUnlockedCount = 0;
    bool m_IsAnyChairEmpty = false;
    float m_CustomerSpawnTimer = 0;
    float m_CustomerSpawnInterval = 0;
    float m_AccumulatedWeights = 0;
    std::vector<Engine::Ref<StackCounterZone>> m_AllStackCounters;
    std::vector<Engine::Ref<SalonChair>> m_SalonChairs;

private:
    void CheckUpgradeBuildings();
    void RecomputeAnyChairEmpty();
    ServiceType DrawService();
    float DrawSpawnInterval();

    Engine::Subscription m_ChairEmpty;
};

}  // namespace Tarvo::Tech

// {"Chance": 3, "Service": "HAIRCUT"}; the weight is computed at start.
template <>
struct Engine::FieldCodec<Tarvo::Tech::SalonManager::CustomerSpawn> {
    static constexpr const char* TypeName() { return "customer spawn"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::SalonManager::CustomerSpawn& out, FieldContext& ctx);
};
