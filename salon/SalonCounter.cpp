/*
 * Runs the till: customers line up, pay one at a time, and their money lies on the counter until
 * the player collects it. Update serves the front customer at a fixed interval while the player
 * stands in the zone or a cashier is hired; a payment arrives through AddMoneyOnCounter, and
 * GiveMoneyToPlayer empties the till. Only the player's presence collects money, so under a hired
 * cashier alone it piles up. Places in line are counted from a start point that must be remembered
 * before the interaction point first moves. Hiring is saved, and Start restores the cashier from
 * it.
 */
#include "salon/SalonCounter.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/EventJournal.h"
#include "engine/tween/Tweens.h"
#include "foundation/DBManager.h"
#include "foundation/Particles.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/UpgradeManager.h"
#include "salon/BillFlight.h"
#include "salon/CashierController.h"
#include "salon/CustomerAI.h"
#include "salon/ObjectPool.h"
#include "salon/OnboardingManager.h"
#include "salon/ParticleManager.h"
#include "salon/SalonChair.h"
#include "screens/CameraSwitcher.h"

namespace Tarvo::Tech {

namespace {
// Fills an empty slot only, so it can be called repeatedly: a manager already found is kept, and
// one that was not there yet gets another chance. With no SDK instance the slot stays as it is.
template <typename T>
void TakeManager(TarvoSDK* sdk, Engine::Ref<T>& slot) {
    if (!slot && sdk) slot = Engine::RefTo(sdk->TryGetManager<T>());
}
}  // namespace

void SalonCounter::Awake() { TakeManager(TarvoSDK::ExistingInstance(), m_UpgradeManager); }

void SalonCounter::OnEnable() {
    // Customers report themselves when they reach the line; the chairs' notice needs no answer.
    m_QueueSubscription = SalonChair::OnCustomerToQueue().Subscribe([](CustomerAI&) {});
    // Tried again here because the manager may not have existed at Awake, and the subscription
    // below needs it.
    TakeManager(TarvoSDK::ExistingInstance(), m_UpgradeManager);
    if (m_UpgradeManager)
        m_UpgradeSubscription = m_UpgradeManager->OnUpgrade.Subscribe(
            [this](IdleArcade::Upgradable upgradable, int level) { OnUpgrade(upgradable, level); });
}

// The upgrade handler captures `this`, so it must not stay subscribed while the counter is
// disabled; OnEnable subscribes afresh.
void SalonCounter::OnDisable() {
    m_QueueSubscription.Unsubscribe();
    m_UpgradeSubscription.Unsubscribe();
}

void SalonCounter::ResolveManagers() {
    TarvoSDK* sdk = TarvoSDK::ExistingInstance();
    TakeManager(sdk, m_DBManager);
    TakeManager(sdk, m_CurrencyManager);
    TakeManager(sdk, m_HapticManager);
    TakeManager(sdk, m_UpgradeManager);
    if (!m_DBManager || !m_CurrencyManager)
        Engine::Log::Error("SalonCounter '{}': TarvoSDK has no {}; the till works without it", GetGameObject().Name(),
                           m_DBManager ? "CurrencyManager" : "DBManager");
}

// The order matters: the managers come first because the saved cashier flag is read through the
// database manager, and the queue's start is fixed before anything moves the interaction point.
void SalonCounter::Start() {
    ResolveManagers();
    QueueStart();
    if (m_MoneyObject) m_MoneyObject->SetActive(false);

    m_MoneyObjectPool.reserve(ObjectPool::kBillPoolSize);
    if (m_BillPrefab)
        ObjectPool::Fill(GetRuntime(), m_BillPrefab, m_PoolParent.Get(), ObjectPool::kBillPoolSize, m_MoneyObjectPool);
    else
        Engine::Log::Error("SalonCounter '{}': m_BillPrefab is not set; payments show no bills", GetGameObject().Name());
    if (m_CounterMoneyPlaceholders.size() < static_cast<size_t>(ObjectPool::kBillPoolSize))
        Engine::Log::Warning("SalonCounter '{}': m_CounterMoneyPlaceholders has {} places of {}; the rest of the "
                             "payments show no bill",
                             GetGameObject().Name(), m_CounterMoneyPlaceholders.size(), ObjectPool::kBillPoolSize);
    m_MoneyPlacedOnCounterList.reserve(ObjectPool::kBillPoolSize);
    m_CustomersQueue.reserve(16);

    // With no database or no saved value this is false. A restored cashier appears directly at its
    // working place and idles, unlike a newly hired one, which walks there. If it cannot be
    // created the flag stays true, so customers are still served.
    m_HasPermanentCashier = m_DBManager && m_DBManager->GetPayload<bool>(STRING_CASHIER_KEY, false);
    if (m_HasPermanentCashier)
        if (CashierController* cashier = CreateCashier(m_PermanentCashierPlace.Get()))
            cashier->ChangeState(CashierController::CashierState::IDLE);
}

void SalonCounter::Update() {
    const double now = GetRuntime().GetClock().Time();
    // The collection waits until the last bill has landed. If the player has left by then, the
    // pending flag is dropped and the money stays until the next zone entry.
    if (m_CollectPending && now >= m_CollectAt) {
        m_CollectPending = false;
        if (HasCashierAvailable && HasMoneyAvailable) GiveMoneyToPlayer();
    }
    // An empty queue returns before the timer is touched, so a customer who arrives after a quiet
    // spell longer than the interval is served on the next update instead of waiting a full
    // interval.
    if (!(HasCashierAvailable || m_HasPermanentCashier) || m_CustomersQueue.empty() || now < timer) return;
    // Counted from now, not from the old deadline: if that was 5.0 and this frame comes at 5.4,
    // the next payment is due at 5.4 plus the interval, so a slow frame never causes a burst of
    // payments.
    timer = now + kPaymentInterval;
    ServeFrontCustomer();
}

// PlaceQueue moves the interaction point to the end of the line, so its position is the start only
// until then. Reading it again later would shift the whole line back by the customers already in
// it.
Engine::Vector3 SalonCounter::QueueStart() {
    if (!m_QueueStartKnown) {
        m_QueueStart = CustomerInteractionPoint ? CustomerInteractionPoint->GetTransform().Position()
                                                : GetTransform().Position();
        m_QueueStartKnown = true;
    }
    return m_QueueStart;
}

Engine::Vector3 SalonCounter::QueuePosition(int index) const {
    const Engine::Vector3 start =
        m_QueueStartKnown ? m_QueueStart
                          : (CustomerInteractionPoint ? CustomerInteractionPoint->GetTransform().Position()
                                                      : GetTransform().Position());
    // Index 0 is the start itself; with a spacing of 1.5, index 2 lies 3 units further on. The
    // direction is the world's forward axis, so turning the counter does not turn the line.
    return start + Engine::Vector3::Forward() * (m_QueueFormationDelta * static_cast<float>(index));
}

// Puts the interaction point on the first free place. With three customers at indexes 0 to 2 it
// moves to index 3. Call it after every change to the queue's size.
void SalonCounter::PlaceQueue() {
    QueueStart();
    m_CustomerQueueNumber = static_cast<int32_t>(m_CustomersQueue.size());
    if (CustomerInteractionPoint) CustomerInteractionPoint->GetTransform().SetPosition(QueuePosition(m_CustomerQueueNumber));
}

void SalonCounter::DropDeadCustomers() {
    const size_t before = m_CustomersQueue.size();
    std::erase_if(m_CustomersQueue, [](const Engine::Ref<CustomerAI>& c) { return !c; });
    // Nothing was removed, so nobody is given a new destination. Otherwise the gaps close and
    // everyone left moves up.
    if (m_CustomersQueue.size() == before) return;
    PlaceQueue();
    for (size_t i = 0; i < m_CustomersQueue.size(); ++i)
        m_CustomersQueue[i]->SetMoveDestination(QueuePosition(static_cast<int>(i)));
}

void SalonCounter::AddCustomerToQueue(CustomerAI& customer) {
    for (const auto& queued : m_CustomersQueue)
        if (queued.Get() == &customer) return;  // already in line
    m_CustomersQueue.emplace_back(customer);
    PlaceQueue();
    if (OnboardingManager* onboarding = OnboardingManager::Instance())
        onboarding->OnboardingCheck(OnboardingManager::CustomOnboardingTypes::FIRST_COUNTER_INTERACTION);
}

void SalonCounter::ServeFrontCustomer() {
    DropDeadCustomers();
    // Checked again because dropping the dead may have emptied the line since Update looked.
    if (m_CustomersQueue.empty()) return;
    // Out of the line before it pays, so the payment sees the queue it leaves behind.
    Engine::Ref<CustomerAI> front = m_CustomersQueue.front();
    m_CustomersQueue.erase(m_CustomersQueue.begin());
    PlaceQueue();
    front->CustomerPayCounter();
    // Each to its own place counted from the start, so stopping errors never add up.
    for (size_t i = 0; i < m_CustomersQueue.size(); ++i)
        if (m_CustomersQueue[i]) m_CustomersQueue[i]->SetMoveDestination(QueuePosition(static_cast<int>(i)));
}

// A visible bill needs both an object from the pool and a place to lie, so the smallest count
// decides. With 12 places and a larger pool, a thirteenth payment still adds its value but shows
// no bill.
int SalonCounter::BillCapacity() const {
    return static_cast<int>(std::min({m_CounterMoneyPlaceholders.size(), m_MoneyObjectPool.size(),
                                      static_cast<size_t>(ObjectPool::kBillPoolSize)}));
}

void SalonCounter::AddMoneyOnCounter(int32_t moneyValue, Engine::Vector3 customerPosition) {
    HasMoneyAvailable = true;
    // Added in 64 bits and then clamped, so a full till stops at the limit instead of wrapping:
    // 2147483600 plus 100 becomes 2147483647. A negative total becomes 0.
    const int64_t total = int64_t{m_MoneyOnCounterValue} + moneyValue;
    m_MoneyOnCounterValue = static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));

    if (m_CounterMoneyNumber < BillCapacity()) {
        Engine::GameObject* bill = ObjectPool::TakeFree(m_MoneyObjectPool);
        Engine::GameObject* place = m_CounterMoneyPlaceholders[m_CounterMoneyNumber].Get();
        if (bill && place) {
            bill->GetTransform().SetPosition(customerPosition);
            bill->SetActive(true);
            m_MoneyPlacedOnCounterList.emplace_back(bill);
            BillFlight::FlyTo(*bill, *place);
            // Counted only when a bill was really placed, which keeps this number equal to the
            // length of the placed list and makes it the index of the next place.
            ++m_CounterMoneyNumber;
        }
    }
    if (m_MoneyObject) m_MoneyObject->SetActive(true);

    // Each payment restarts the wait. If one comes at 10.0 and another at 10.2 before collection,
    // the money is taken one flight and one delay after 10.2, so the later bill is not cut off in
    // the air.
    m_CollectPending = true;
    m_CollectAt = GetRuntime().GetClock().Time() + BillFlight::kSeconds + kCollectDelayAfterLanding;
    Engine::EventJournal::Note("customer_paid", [&] {
        return nlohmann::json{{"amount", moneyValue}, {"queue", m_CustomersQueue.size()}};
    });
}

// Called both from Update's delayed collection and on entering the zone, where bills may still be
// flying. Their tweens are killed before they are hidden, so no old flight goes on moving a bill
// that has been put away.
void SalonCounter::GiveMoneyToPlayer() {
    for (const auto& bill : m_MoneyPlacedOnCounterList) {
        if (!bill) continue;
        Engine::Tweens::KillTweensOf(*bill);
        bill->SetActive(false);
    }
    m_MoneyPlacedOnCounterList.clear();
    m_CounterMoneyNumber = 0;

    PlayHaptic(false);
    const int32_t value = m_MoneyOnCounterValue;
    if (m_CurrencyManager) {
        Engine::GameObject& from = m_MoneyPosition ? *m_MoneyPosition : GetGameObject();
        // Only the number of flying coins is capped; the next line credits the full value. A till
        // of 5000 therefore shows at most kMaxFlyingCoins coins but still pays 5000.
        m_CurrencyManager->MoveToCanvas(Currency::COINS, from, std::min(value, kMaxFlyingCoins));
        m_CurrencyManager->IncrementCurrencyCountBy(Currency::COINS, value);
    }
    Engine::EventJournal::Note("money_collected", [&] { return nlohmann::json{{"amount", value}}; });

    HasMoneyAvailable = false;
    m_MoneyOnCounterValue = 0;
    m_CollectPending = false;
    if (m_MoneyObject) m_MoneyObject->SetActive(false);
}

// Money already lying there is taken at once, without the landing delay. The flag then makes the
// player act as cashier, which lets Update serve the line until the player leaves.
void SalonCounter::BeginZoneInteraction() {
    if (HasMoneyAvailable) GiveMoneyToPlayer();
    HasCashierAvailable = true;
    if (CameraSwitcher* cameras = CameraSwitcher::Instance()) cameras->SwitchCameraPermanent(Cameras::MoneyCollectionCamera);
}

void SalonCounter::EndZoneInteraction() {
    HasCashierAvailable = false;
    if (CameraSwitcher* cameras = CameraSwitcher::Instance()) cameras->SwitchCameraPermanent(Cameras::DefaultCamera);
}

void SalonCounter::OnUpgrade(IdleArcade::Upgradable upgradable, int /*newLevel*/) {
    if (upgradable == IdleArcade::Upgradable::CASHIER) ActivatePermanentCashierForFirstTime();
}

// Runs once per save: the flag turns away later cashier upgrades, and once stored it makes Start
// create the cashier instead.
void SalonCounter::ActivatePermanentCashierForFirstTime() {
    if (m_HasPermanentCashier) return;
    ResolveManagers();
    PlayHaptic(true);
    if (CashierController* cashier = CreateCashier(m_CashierUpgradeZoneTransform.Get())) {
        ParticleManager::Instance()->PlayParticle(Particles::Upgrade, cashier->GetTransform().Position());
        const Engine::GameObject* place = m_PermanentCashierPlace.Get();
        // The new cashier appears at the upgrade zone and walks to its place. With no place set,
        // its destination is where it already stands, so it stays put.
        cashier->SetDestination(place ? place->GetTransform().Position() : cashier->GetTransform().Position());
    }
    // Set even when no cashier object could be made, because Update looks only at this flag; the
    // purchase counts and the line is served with nobody visible.
    m_HasPermanentCashier = true;
    if (m_DBManager) {
        m_DBManager->SetPayload(STRING_CASHIER_KEY, true);
        m_DBManager->CommitDB();
    }
    Engine::EventJournal::Note("cashier_hired");
}

// Returns null when the prefab is unset, the instantiation fails or the template lacks the
// controller, so callers must check before using it. With no `at` object, the counter's own
// position and rotation are used.
CashierController* SalonCounter::CreateCashier(Engine::GameObject* at) {
    if (!m_PermanentCashierPrefab) {
        Engine::Log::Error("SalonCounter '{}': m_PermanentCashierPrefab is not set; the cashier works unseen",
                           GetGameObject().Name());
        return nullptr;
    }
    const Engine::Transform& pose = at ? at->GetTransform() : GetTransform();
    Engine::InstantiateResult made =
        Engine::Instantiate(GetRuntime(), m_PermanentCashierPrefab, nullptr, pose.Position(), pose.Rotation());
    if (!made.object) return nullptr;
    CashierController* cashier = made->GetComponent<CashierController>();
    if (!cashier)
        Engine::Log::Error("SalonCounter '{}': template '{}' has no CashierController", GetGameObject().Name(),
                           m_PermanentCashierPrefab.name);
    m_PermanentCashier = Engine::RefTo(cashier);
    return cashier;
}

CashierController* SalonCounter::PermanentCashier() const { return m_PermanentCashier.Get(); }

// The stronger pulse marks hiring a cashier, the light one collecting money; without a haptic
// manager nothing happens.
void SalonCounter::PlayHaptic(bool medium) const {
    if (m_HapticManager)
        m_HapticManager->PlayHaptic(medium ? Engine::HapticType::MediumImpact : Engine::HapticType::LightImpact);
}

}  // namespace Tarvo::Tech
