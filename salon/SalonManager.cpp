/*
 * Turns elapsed time into customers and chair unlocks into progress. While a chair is known to be
 * free, Update counts up to a random interval, then SpawnCustomer draws a service, picks a chair
 * and builds the matching customer from a template. One flag gates that loop: it is recomputed
 * after a spawn and raised again by the chair-empty event or by a chair being added. Separately,
 * OnChairUnlocked raises and saves the chair count, and CheckUpgradeBuildings turns that count
 * into map unlocks. Start must load the count and gather chairs and counters before the rest has
 * anything to work on.
 */
#include "salon/SalonManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/Animator.h"
#include "engine/services/EventJournal.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/HapticManager.h"
#include "idle_arcade/MapManager.h"
#include "monetisation/AdsManager.h"
#include "salon/CustomerAI.h"
#include "salon/OnboardingManager.h"
#include "salon/PlayerController.h"
#include "salon/SalonChair.h"
#include "salon/SalonCounter.h"
#include "salon/StackCounterZone.h"
#include "screens/CameraSwitcher.h"

namespace Tarvo::Tech {

namespace {
// Unlocked-chair counts at which the upgrade buildings open; both the unlocking and the camera
// move test against them.
constexpr int kFirstUpgradeBuildingCount = 3;
constexpr int kSecondUpgradeBuildingCount = 7;
constexpr int kFirstInterstitialCount = 4;
constexpr float kUnlockCameraSeconds = 2;

void PlayHaptic(Engine::HapticType type) {
    if (HapticManager* haptics = TarvoSDK::TryGet<HapticManager>()) haptics->PlayHaptic(type);
}
}  // namespace

// A set DisplayObject decides alone; the item's own object is consulted only without one. Activity
// is taken through the hierarchy, so a hidden parent makes the item unusable too.
bool SalonManager::IsUsable(const IdleArcade::IUnlockItem& item) {
    if (const Engine::GameObject* display = item.DisplayObject.Get()) return display->ActiveInHierarchy();
    return item.GetGameObject().ActiveInHierarchy();
}

bool SalonManager::IsCounterOpen(ServiceType type) const {
    for (const auto& ref : m_AllStackCounters)
        if (const StackCounterZone* counter = ref.Get(); counter && counter->CounterServiceType() == type && IsUsable(*counter))
            return true;
    return false;
}

// The saved count has to be loaded before CheckUpgradeBuildings, which replays the unlocks earned
// in earlier sessions. Without a DBManager the count starts from 0.
void SalonManager::Start() {
    if (!m_AdsManager) m_AdsManager = Engine::RefTo(TarvoSDK::TryGet<AdsManager>());
    if (!m_DBManager) m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (!m_DBManager) Engine::Log::Warning("SalonManager: no DBManager registered; the chair count is not saved");
    // The map builds the counter and the player may come from a template: found when the scene names neither.
    if (!m_SalonCounter) m_SalonCounter = Engine::RefTo(GetRuntime().FindObjectOfType<::Tarvo::Tech::SalonCounter>(true));
    if (!m_PlayerController) m_PlayerController = Engine::RefTo(PlayerController::Instance());
    m_ChairUnlockedCount = m_DBManager ? m_DBManager->GetPayload<int32_t>(KEY_CHAIRS_UNLOCKED_COUNT, 0) : 0;
    CheckUpgradeBuildings();

    double sum = 0;
    // Each Weight is the running total of the chances so far: chances 3 and 1 give weights 3 and
    // 4, with 4 as the range DrawService draws from.
    for (CustomerSpawn& spawn : m_CustomerTypes) {
        sum += spawn.Chance;
        spawn.Weight = sum;
    }
    m_AccumulatedWeights = static_cast<float>(sum);
    if (m_CustomerTypes.empty())
        Engine::Log::Error("SalonManager '{}': m_CustomerTypes is empty; every customer wants a haircut",
                           GetGameObject().Name());

    // Chairs and counters on hidden tiles too: they join the game when their tile opens.
    m_SalonChairs.clear();
    for (SalonChair* chair : GetRuntime().FindObjectsOfType<SalonChair>(true)) m_SalonChairs.emplace_back(chair);
    m_AllStackCounters.clear();
    for (StackCounterZone* counter : GetRuntime().FindObjectsOfType<StackCounterZone>(true))
        m_AllStackCounters.emplace_back(counter);

    m_CustomerSpawnInterval = DrawSpawnInterval();
    // Set without looking at the chairs. If none is free, the first spawn attempt makes nobody and
    // the recomputation after it lowers the flag.
    m_IsAnyChairEmpty = true;
}

void SalonManager::OnEnable() {
    // The event is shared by all chairs and the handler captures this, so the subscription must
    // end in OnDisable.
    m_ChairEmpty = SalonChair::OnChairEmpty().Subscribe([this] { m_IsAnyChairEmpty = true; });
}

void SalonManager::OnDisable() { m_ChairEmpty.Unsubscribe(); }

void SalonManager::Update() {
    // With no free chair the timer stands still and keeps its value, so the wait resumes where it
    // stopped.
    if (!m_IsAnyChairEmpty) return;
    m_CustomerSpawnTimer += GetRuntime().GetClock().DeltaTime();
    if (m_CustomerSpawnTimer <= m_CustomerSpawnInterval) return;
    m_CustomerSpawnInterval = DrawSpawnInterval();
    m_CustomerSpawnTimer = 0;
    SpawnCustomer();
    // Has to follow SpawnCustomer, so that the flag reflects the chairs as they are after the new
    // customer was given one.
    RecomputeAnyChairEmpty();
    if (Engine::Animator* door = m_DoorAnimator.Get()) door->SetTrigger("Open");
}

float SalonManager::DrawSpawnInterval() {
    return GetRuntime().GetRandom().Range(m_RandomCustomerSpawnTime.x, m_RandomCustomerSpawnTime.y);
}

void SalonManager::RecomputeAnyChairEmpty() {
    m_IsAnyChairEmpty = false;
    for (const auto& ref : m_SalonChairs)
        if (const SalonChair* chair = ref.Get(); chair && IsUsable(*chair) && chair->IsChairEmpty()) {
            m_IsAnyChairEmpty = true;
            return;
        }
}

// Picks a service with a probability proportional to its Chance, by finding the first cumulative
// weight that reaches a random point.
ServiceType SalonManager::DrawService() {
    // The tutorial hands out only scissors: while it runs, customers want a haircut unless the
    // player has opened a dye counter off its path.
    if (const OnboardingManager* onboarding = OnboardingManager::Instance();
        onboarding && !onboarding->IsFinished() && !IsCounterOpen(ServiceType::DYE))
        return ServiceType::HAIRCUT;
    // With weights 3 and 4, a random value of 0.5 gives r = 2 and the first entry, while 0.9 gives
    // 3.6 and the second.
    const double r = static_cast<double>(GetRuntime().GetRandom().Value()) * m_AccumulatedWeights;
    for (const CustomerSpawn& spawn : m_CustomerTypes)
        if (spawn.Weight >= r) return spawn.Service;
    // Reached with an empty list, or when r ends up above the last weight, which rounding the
    // total to float can cause.
    return m_CustomerTypes.empty() ? ServiceType::HAIRCUT : m_CustomerTypes.front().Service;
}

// Gives each free chair the same chance in two passes: count the free ones, then walk to the
// picked one. Both passes must use the same condition, or the pick would not match the count.
SalonChair* SalonManager::GetEmptyChair() {
    int free = 0;
    for (const auto& ref : m_SalonChairs)
        if (const SalonChair* chair = ref.Get(); chair && IsUsable(*chair) && chair->IsChairEmpty()) ++free;
    if (free == 0) return nullptr;
    int pick = GetRuntime().GetRandom().Range(0, free);
    // The countdown is tested last, so only free chairs lower it. With three free and pick 1, the
    // first takes it to 0 and the second is returned.
    for (const auto& ref : m_SalonChairs)
        if (SalonChair* chair = ref.Get(); chair && IsUsable(*chair) && chair->IsChairEmpty() && pick-- == 0) return chair;
    return nullptr;
}

// Returns the first usable chair whose Promise answers true. Promise is asked last, so a destroyed
// or hidden chair is never asked.
SalonChair* SalonManager::GetCustomerReadyChair() {
    for (const auto& ref : m_SalonChairs) {
        SalonChair* chair = ref.Get();
        if (chair && IsUsable(*chair) && chair->Promise()) return chair;
    }
    return nullptr;
}

// Unlike IsCounterOpen, this also finds counters that are still hidden. Returns null when there is
// none of the type.
Engine::GameObject* SalonManager::GetStackCounterLocation(ServiceType type) const {
    for (const auto& ref : m_AllStackCounters)
        if (const StackCounterZone* counter = ref.Get(); counter && counter->CounterServiceType() == type)
            return &counter->GetGameObject();
    return nullptr;
}

// Adding a chair that Start already listed is harmless: it is not stored twice, but it can still
// restart the spawning.
void SalonManager::AddChairToList(SalonChair& chair) {
    bool known = false;
    for (const auto& ref : m_SalonChairs) known = known || ref.Get() == &chair;
    if (!known) m_SalonChairs.emplace_back(&chair);
    // A chair that opens while every other one is taken restarts the spawning.
    if (chair.IsChairEmpty()) m_IsAnyChairEmpty = true;
}

// The new count is stored and committed before the effects that follow. Counts 3 and 7 show a
// building and stop there, 4 to 6 and 8 onwards may show an ad, and 1 and 2 do neither.
void SalonManager::OnChairUnlocked() {
    const int32_t n = m_ChairUnlockedCount + 1;
    m_ChairUnlockedCount = n;
    if (DBManager* db = m_DBManager.Get()) {
        db->SetPayload(KEY_CHAIRS_UNLOCKED_COUNT, n);
        db->CommitDB();
    }
    Engine::EventJournal::Note("chair_unlocked", [&] { return nlohmann::json{{"count", n}}; });
    PlayHaptic(Engine::HapticType::LightImpact);
    CheckUpgradeBuildings();
    if (n == kFirstUpgradeBuildingCount || n == kSecondUpgradeBuildingCount) {
        if (CameraSwitcher* cameras = CameraSwitcher::Instance())
            cameras->SwitchCameraTemporary(
                n == kFirstUpgradeBuildingCount ? Cameras::UpgradeUnlockCamera : Cameras::SecondUpgradeUnlockCamera,
                kUnlockCameraSeconds);
        PlayHaptic(Engine::HapticType::MediumImpact);
        // Leaves before the ad, so that an interstitial does not cover the camera's view of the
        // new building.
        return;
    }
    if (n >= kFirstInterstitialCount)
        if (AdsManager* ads = m_AdsManager.Get()) ads->ShowInterstitialAdIfAvailable([] {});
}

// The thresholds build on each other: a count of 7 or more passes both and opens both buildings.
// It runs at start and on every unlock, so the same calls repeat once a threshold is passed.
void SalonManager::CheckUpgradeBuildings() {
    if (m_ChairUnlockedCount < kFirstUpgradeBuildingCount) return;
    IdleArcade::MapManager* map = IdleArcade::MapManager::Instance();
    OnboardingManager* onboarding = OnboardingManager::Instance();
    if (map) map->ManualUnlock(5, 0);
    if (onboarding) onboarding->OnboardingCheck(OnboardingManager::CustomOnboardingTypes::UPGRADE_BUILDING_1_UNLOCK);
    if (m_ChairUnlockedCount < kSecondUpgradeBuildingCount) return;
    if (map) map->ManualUnlock(3, 0);
    if (onboarding) onboarding->OnboardingCheck(OnboardingManager::CustomOnboardingTypes::UPGRADE_BUILDING_2_UNLOCK);
}

// Gives up without making anyone when no chair is free, the template is unset or the instance
// carries no CustomerAI.
void SalonManager::SpawnCustomer() {
    const ServiceType service = DrawService();
    SalonChair* chair = GetEmptyChair();
    if (!chair) return;
    const char* kind = "dye";
    const Engine::Template* prefab = &m_HairDyeCustomer;
    // Haircuts replace the dye defaults, with the male or female template drawn at even odds.
    if (service == ServiceType::HAIRCUT) {
        const bool female = GetRuntime().GetRandom().Range(0, 2) == 1;
        prefab = female ? &m_FemaleHaircutCustomer : &m_MaleHaircutCustomer;
        kind = female ? "female" : "male";
    }
    if (!*prefab) {
        Engine::Log::Error("SalonManager '{}': no {} customer template; nobody comes", GetGameObject().Name(), kind);
        return;
    }
    // The manager's own place serves as the spawn point when no entry point is set.
    Engine::Vector3 position = GetTransform().Position();
    Engine::Quaternion rotation = GetTransform().Rotation();
    if (const Engine::GameObject* entry = m_EntryPoint.Get()) {
        position = entry->GetTransform().Position();
        rotation = entry->GetTransform().Rotation();
    }
    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), *prefab, nullptr, position, rotation);
    CustomerAI* customer = made.object ? made.object->GetComponent<CustomerAI>() : nullptr;
    if (!customer) {
        Engine::Log::Error("SalonManager '{}': the {} customer template '{}' makes no CustomerAI{}{}",
                           GetGameObject().Name(), kind, prefab->name, made.error.empty() ? "" : ": ", made.error);
        // An object without CustomerAI could never be served, so it is removed rather than left
        // standing at the door.
        if (made.object) GetRuntime().Destroy(*made.object);
        return;
    }
    customer->InitialiseCustoemr(service);
    customer->SetupCustomerChair(*chair);
    Engine::EventJournal::Note("customer_spawned", [&] {
        return nlohmann::json{{"service", kServiceTypeNames.ToName(service)}, {"chair", chair->ItemId}, {"template", kind}};
    });
}

}  // namespace Tarvo::Tech
