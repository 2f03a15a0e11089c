#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "idle_arcade/Upgradable.h"
#include "salon/ICustomerPoint.h"

namespace Tarvo::Tech {

class CashierController;
class CurrencyManager;
class CustomerAI;
class DBManager;
class HapticManager;
namespace IdleArcade {
class UpgradeManager;
}

// The till: served customers queue 2.5 units apart and pay one per second while the player stands
// in the zone or the hired cashier works it; the player collects the bills on the counter.
class SalonCounter : public ICustomerPoint {
public:
    static constexpr const char* STRING_CASHIER_KEY = "STRING_CASHIER_KEY";
    static constexpr float kPaymentInterval = 1.0f;
    // Bills rest this long after landing before the player standing at the till takes them.
    static constexpr float kCollectDelayAfterLanding = 0.5f;
    static constexpr int kMaxFlyingCoins = 30;

    Engine::Ref<Engine::GameObject> m_MoneyPosition;
    Engine::Ref<Engine::GameObject> m_MoneyObject;
    // The bill the pool is made of; the same template as m_MoneyObject's.
    Engine::Template m_BillPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> m_CounterMoneyPlaceholders;
    Engine::Template m_PermanentCashierPrefab;
    Engine::Ref<Engine::GameObject> m_CashierUpgradeZoneTransform;
    Engine::Ref<Engine::GameObject> m_PermanentCashierPlace;
    Engine::Ref<Engine::GameObject> m_PoolParent;
    float m_QueueFormationDelta = 2.5f;

    bool HasMoneyAvailable = false;
    bool HasCashierAvailable = false;

    void AddCustomerToQueue(CustomerAI& customer);
    void AddMoneyOnCounter(int32_t moneyValue, Engine::Vector3 customerPosition);
    // Hires the cashier unless one is hired already.
    void ActivatePermanentCashierForFirstTime();
    std::string GetCashierDBKey() const { return STRING_CASHIER_KEY; }
    // Takes every bill off the counter and pays their value into the balance.
    void GiveMoneyToPlayer();

    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;

    bool HasPermanentCashier() const { return m_HasPermanentCashier; }
    int32_t MoneyOnCounterValue() const { return m_MoneyOnCounterValue; }
    int32_t CounterMoneyNumber() const { return m_CounterMoneyNumber; }
    int32_t CustomerQueueNumber() const { return m_CustomerQueueNumber; }
    const std::vector<Engine::Ref<CustomerAI>>& CustomersQueue() const { return m_CustomersQueue; }
    const std::vector<Engine::Ref<Engine::GameObject>>& MoneyObjectPool() const { return m_MoneyObjectPool; }
    const std::vector<Engine::Ref<Engine::GameObject>>& MoneyPlacedOnCounter() const {
        return m_MoneyPlacedOnCounterList;
    }
    CashierController* PermanentCashier() const;
    // Where queued customer `index` (0: the front) stands.
    Engine::Vector3 QueuePosition(int index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

protected:
    int32_t m_CounterMoneyNumber = 0;
    int32_t m_CustomerQueueNumber = 0;
    int32_t m_MoneyOnCounterValue = 0;
    bool m_HasPermanentCashier = false;
    std::vector<Engine::Ref<CustomerAI>> m_CustomersQueue;

private:
    void ResolveManagers();
    Engine::Vector3 QueueStart();
    void OnUpgrade(IdleArcade::Upgradable upgradable, int newLevel);
    void ServeFrontCustomer();
    void DropDeadCustomers();
    void PlaceQueue();
    void PlayHaptic(bool medium) const;
    CashierController* CreateCashier(Engine::GameObject* at);
    int BillCapacity() const;

    Engine::Ref<CurrencyManager> m_CurrencyManager;
    Engine::Ref<DBManager> m_DBManager;
    Engine::Ref<IdleArcade::UpgradeManager> m_UpgradeManager;
    Engine::Ref<HapticManager> m_HapticManager;
    Engine::Ref<CashierController> m_PermanentCashier;
    std::vector<Engine::Ref<Engine::GameObject>> m_MoneyPlacedOnCounterList;
    std::vector<Engine::Ref<Engine::GameObject>> m_MoneyObjectPool;
    Engine::Subscription m_UpgradeSubscription;
    Engine::Subscription m_QueueSubscription;
    Engine::Vector3 m_QueueStart;
    bool m_QueueStartKnown = false;
    double timer = 0;  // game time at which the next payment may happen
    bool m_CollectPending = false;
    double m_CollectAt = 0;
};

}  // namespace Tarvo::Tech
