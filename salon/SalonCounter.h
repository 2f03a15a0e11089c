#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "salon/ICustomerPoint.h"

namespace Tarvo::Tech {

class CashierController;
class CustomerAI;

// The till: served customers queue 2.5 units apart and pay one per second while the player stands
// in the zone or the hired cashier works it; the player collects the bills on the counter.
class SalonCounter : public ICustomerPoint {
public:
    static constexpr const char* STRING_CASHIER_KEY = "STRING_CASHIER_KEY";

    Engine::Ref<Engine::GameObject> m_MoneyPosition;
    Engine::Ref<Engine::GameObject> m_MoneyObject;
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

    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;

    bool HasPermanentCashier() const { return m_HasPermanentCashier; }
    int32_t MoneyOnCounterValue() const { return m_MoneyOnCounterValue; }
    int32_t CounterMoneyNumber() const { return m_CounterMoneyNumber; }
    const std::vector<Engine::Ref<CustomerAI>>& CustomersQueue() const { return m_CustomersQueue; }

protected:
    int32_t m_CounterMoneyNumber = 0;
    int32_t m_CustomerQueueNumber = 0;
    int32_t m_MoneyOnCounterValue = 0;
    bool m_HasPermanentCashier = false;
    std::vector<Engine::Ref<CustomerAI>> m_CustomersQueue;
};

}  // namespace Tarvo::Tech
