/*
 * Drives the tutorial through an ordered list of step objects. The saved payload is the state: an
 * index, and a flag that is true while that step may be shown and false while a game event is
 * awaited. A step's trigger leads to InteractionComplete, directly or after a delay, which hides
 * the step, moves the index, saves, and then shows the next step or begins a wait. OnboardingCheck
 * receives the game events and ends a matching wait. The index moves when a wait begins, not when
 * it ends, so the wait helpers look at the entry at index minus one.
 */
#include "salon/OnboardingManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/services/EventJournal.h"
#include "engine/physics/Collider.h"
#include "engine/services/StorageService.h"
#include "engine/ui/Text.h"
#include "foundation/DBManager.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "salon/OnboardingInteraction.h"
#include "screens/CanvasManager.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech {

void to_json(nlohmann::json& j, const OnboardingManager::Payload& payload) {
    j = nlohmann::json{{"InteractionNumber", payload.InteractionNumber}, {"InteractionStatus", payload.InteractionStatus}};
}

void from_json(const nlohmann::json& j, OnboardingManager::Payload& payload) {
    // Supplies the value for an absent key: a record with just InteractionNumber 3 loads as step 3
    // with status true.
    const OnboardingManager::Payload fresh;
    payload.InteractionNumber = j.value("InteractionNumber", fresh.InteractionNumber);
    payload.InteractionStatus = j.value("InteractionStatus", fresh.InteractionStatus);
}

// The state is loaded before it is judged, and the steps are hidden before ShowCurrentStep
// switches one on; otherwise the loop would hide it again.
void OnboardingManager::Awake() {
    if (!m_DBManager) m_DBManager = Engine::RefTo(TarvoSDK::TryGet<DBManager>());
    if (DBManager* db = m_DBManager.Get()) m_CurrentOnboardingState = db->GetPayload(ONBOARDING_STATE_KEY, Payload{});
    else Engine::Log::Warning("OnboardingManager '{}': no DBManager, the tutorial starts from its first step", GetGameObject().Name());

    // A step object is active only while it is the current step.
    for (const auto& step : m_OnboardingInteractions)
        if (Engine::GameObject* g = step.Get()) g->SetActive(false);
    if (Engine::GameObject* arrow = m_OnboardingArrow.Get()) arrow->SetActive(false);
    if (!m_HintLabel)
        if (Engine::GameObject* panel = m_OnboardingsPanel.Get())
            m_HintLabel = Engine::RefTo(panel->GetComponentInChildren<Engine::Text>(true));
    // A restart in the middle of a wait for a repeatable event shows its step again: the player
    // may have walked off, and the event comes again only where that step points.
    if (!m_CurrentOnboardingState.InteractionStatus && !IsFinished() && m_CurrentOnboardingState.InteractionNumber > 0)
        if (const Engine::GameObject* began =
                m_OnboardingInteractions[static_cast<size_t>(m_CurrentOnboardingState.InteractionNumber - 1)].Get())
            if (const auto* interaction = began->GetComponent<OnboardingInteraction>();
                interaction && IsRepeatable(interaction->m_WaitFor)) {
                // Index 3 in a wait begun by step 2 becomes index 2 with status true. The change
                // is not saved here, so another restart before the next Save() repeats the same
                // move.
                m_CurrentOnboardingState.InteractionNumber -= 1;
                m_CurrentOnboardingState.InteractionStatus = true;
            }
    // A restart in the middle of any other wait shows nothing until the awaited event.
    if (Engine::GameObject* panel = m_OnboardingsPanel.Get()) panel->SetActive(false);
    if (m_CurrentOnboardingState.InteractionStatus && !IsFinished()) ShowCurrentStep();
    // Has to follow ShowCurrentStep, which sets the m_CanPoint flag that decides whether the panel
    // just hidden comes back.
    RefreshPanel();
}

void OnboardingManager::Start() {
    if (CanvasManager* canvases = CanvasManager::Instance())
        m_CanvasSwitched = canvases->OnCanvasSwitched.Subscribe([this](CanvasType) { RefreshPanel(); });
    // If Awake ran while CanvasManager had no instance, the start screen was not considered; this
    // refresh takes it into account.
    RefreshPanel();
}

// The runtime stops a disabled component's routines, a pending completion with them.
void OnboardingManager::OnDisable() {
    // Cleared because InteractionCompleteAfter starts nothing while this handle tests true.
    m_PendingCompletion = {};
    m_LateHintRoutine = {};
}

bool OnboardingManager::IsFinished() const {
    // Doubles as the bounds check before the list is indexed. With 3 steps, indexes 0 to 2 are in
    // progress and 3 is finished; an empty list is finished at once.
    return m_CurrentOnboardingState.InteractionNumber < 0 ||
           m_CurrentOnboardingState.InteractionNumber >= static_cast<int32_t>(m_OnboardingInteractions.size());
}

bool OnboardingManager::HasHappened(CustomOnboardingTypes type) const {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    // The key is the bare enum name, the same one OnboardingCheck writes, so changing a name makes
    // a recorded event look new. Without storage nothing counts as happened.
    return storage && storage->GetPreferences().HasKey(std::string(kCustomOnboardingTypeNames.ToName(type)));
}

std::string OnboardingManager::CurrentHint() const {
    if (IsFinished()) return m_LateHint;
    const int32_t current = m_CurrentOnboardingState.InteractionNumber;
    // A wait keeps the words of the step that began it: they say what brings the next one.
    const int32_t shown = m_CurrentOnboardingState.InteractionStatus || current == 0 ? current : current - 1;
    // At index 4 this reads step 3 during a wait and step 4 otherwise; index 0 has no earlier step
    // and uses its own text.
    const Engine::GameObject* step = m_OnboardingInteractions[static_cast<size_t>(shown)].Get();
    const OnboardingInteraction* interaction = step ? step->GetComponent<OnboardingInteraction>() : nullptr;
    return interaction ? interaction->m_HintText : std::string{};
}

void OnboardingManager::RefreshPanel() {
    if (Engine::GameObject* panel = m_OnboardingsPanel.Get()) {
        // Shown with every step the arrow points at, kept through a wait, gone at the end.
        // Not under the start screen, whose play button sits where the hint does.
        const CanvasManager* canvases = CanvasManager::Instance();
        const bool underStartScreen = canvases && canvases->IsShowing(CanvasType::StartScreen);
        // m_CanPoint is false during a wait, so the panel's own active flag is what remembers to
        // keep it up. Once hidden in a wait, it stays hidden until a step is shown again.
        const bool shown = !underStartScreen && (IsFinished() ? !m_LateHint.empty() : (m_CanPoint || panel->ActiveSelf()));
        if (panel->ActiveSelf() != shown) panel->SetActive(shown);
    }
    if (Engine::Text* label = m_HintLabel.Get()) {
        const std::string hint = CurrentHint();
        if (hint.empty()) Vestra::Localization::LocalizedLabel::ShowLiteral(*label, "");
        else Vestra::Localization::LocalizedLabel::Show(*label, hint);
    }
}

bool OnboardingManager::WaitsFor(CustomOnboardingTypes type) const {
    const int32_t began = m_CurrentOnboardingState.InteractionNumber - 1;
    // With no step or component to name an event, any event ends the wait, so incomplete data does
    // not block progress.
    if (began < 0 || began >= static_cast<int32_t>(m_OnboardingInteractions.size())) return true;
    const Engine::GameObject* step = m_OnboardingInteractions[static_cast<size_t>(began)].Get();
    const auto* interaction = step ? step->GetComponent<OnboardingInteraction>() : nullptr;
    return !interaction || interaction->m_WaitFor == CustomOnboardingTypes::ANY_EVENT || interaction->m_WaitFor == type;
}

// OnboardingCheck returns early for a recorded one-off event, so a wait begun for such an event
// would never end. ANY_EVENT and repeatable events are excluded because neither is ever used up.
bool OnboardingManager::AlreadyHappened() const {
    const int32_t began = m_CurrentOnboardingState.InteractionNumber - 1;
    if (began < 0 || began >= static_cast<int32_t>(m_OnboardingInteractions.size())) return false;
    const Engine::GameObject* step = m_OnboardingInteractions[static_cast<size_t>(began)].Get();
    const auto* interaction = step ? step->GetComponent<OnboardingInteraction>() : nullptr;
    return interaction && interaction->m_WaitFor != CustomOnboardingTypes::ANY_EVENT && !IsRepeatable(interaction->m_WaitFor) &&
           HasHappened(interaction->m_WaitFor);
}

// The index must be in range; InteractionComplete checks IsFinished() first.
int32_t OnboardingManager::NextStep() const {
    const int32_t current = m_CurrentOnboardingState.InteractionNumber;
    const Engine::GameObject* step = m_OnboardingInteractions[static_cast<size_t>(current)].Get();
    const auto* interaction = step ? step->GetComponent<OnboardingInteraction>() : nullptr;
    // A loop start equal to the current index repeats this very step, while one beyond it is
    // ignored, so loops never jump forward.
    if (!interaction || interaction->m_RepeatFromStep < 0 || interaction->m_RepeatFromStep > current) return current + 1;
    const auto* coins = TarvoSDK::TryGet<CurrencyManager>();
    const int balance = coins ? coins->GetCurrencyCount(Currency::COINS) : 0;
    // At step 4 with loop start 2 and a goal of 50, a balance of 30 gives step 2 and a balance of
    // 50 gives step 5. Without a CurrencyManager the balance counts as 0.
    return balance < interaction->m_RepeatUntilCoins ? interaction->m_RepeatFromStep : current + 1;
}

void OnboardingManager::ShowCurrentStep() {
    if (IsFinished()) return;
    Engine::GameObject* step = m_OnboardingInteractions[static_cast<size_t>(m_CurrentOnboardingState.InteractionNumber)].Get();
    if (!step) {
        Engine::Log::Warning("OnboardingManager '{}': step {} of m_OnboardingInteractions is missing", GetGameObject().Name(),
                             m_CurrentOnboardingState.InteractionNumber);
        return;
    }
    // Set before the step is activated, because OnboardingInteraction ignores the player unless
    // ArrowTarget() is its own object.
    m_ArrowTarget = Engine::RefTo(step);
    m_CanPoint = true;
    step->SetActive(true);
    // A step shown again in a loop was switched off when it was last walked into.
    if (const auto* interaction = step->GetComponent<OnboardingInteraction>())
        if (Engine::Collider* own = interaction->m_ThisCollider.Get()) own->SetEnabled(true);
    if (Engine::GameObject* arrow = m_OnboardingArrow.Get()) arrow->SetActive(true);
}

void OnboardingManager::CloseArrow() {
    m_CanPoint = false;
    // The step is reached through m_ArrowTarget, so it must be switched off before the reference
    // is reset.
    if (Engine::GameObject* step = m_ArrowTarget.Get()) step->SetActive(false);
    m_ArrowTarget.Reset();
    if (Engine::GameObject* arrow = m_OnboardingArrow.Get()) arrow->SetActive(false);
}

void OnboardingManager::Save() {
    DBManager* db = m_DBManager.Get();
    // Without a DBManager, progress lasts only as long as this object.
    if (!db) return;
    db->SetPayload(ONBOARDING_STATE_KEY, m_CurrentOnboardingState);
    db->CommitDB();
}

void OnboardingManager::InteractionComplete(bool nextInteractionStatus) {
    if (IsFinished()) return;
    CloseArrow();
    // NextStep reads the old index and AlreadyHappened the new one, so these two assignments
    // cannot be swapped.
    m_CurrentOnboardingState.InteractionNumber = NextStep();
    m_CurrentOnboardingState.InteractionStatus = nextInteractionStatus || AlreadyHappened();
    Save();
    Engine::EventJournal::Note("onboarding_step", [&] {
        return nlohmann::json{{"step", m_CurrentOnboardingState.InteractionNumber}, {"status", m_CurrentOnboardingState.InteractionStatus}};
    });
    // After the last step ShowCurrentStep returns at once, and RefreshPanel hides the panel unless
    // a late hint is set.
    if (m_CurrentOnboardingState.InteractionStatus) ShowCurrentStep();
    RefreshPanel();
}

void OnboardingManager::InteractionCompleteAfter(bool nextInteractionStatus, float waitTime) {
    // One delayed completion at a time: a second call during the delay is ignored, so the index
    // moves once.
    if (IsFinished() || m_PendingCompletion) return;
    // The step closes now, but the index changes and is saved only after the delay; a restart in
    // between shows the same step again.
    CloseArrow();
    m_PendingCompletion = StartRoutine(CompleteAfter(nextInteractionStatus, waitTime));
}

Engine::Routine OnboardingManager::CompleteAfter(bool nextInteractionStatus, float waitTime) {
    co_await Engine::WaitForSeconds{waitTime};
    // Cleared first, so that a step shown by InteractionComplete can start a delay of its own.
    m_PendingCompletion = {};
    InteractionComplete(nextInteractionStatus);
}

void OnboardingManager::OnboardingCheck(CustomOnboardingTypes type) {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    if (!storage) {
        Engine::Log::Warning("OnboardingManager: no StorageService, {} is not recorded", kCustomOnboardingTypeNames.ToName(type));
        return;
    }
    Engine::Preferences& prefs = storage->GetPreferences();
    const std::string key(kCustomOnboardingTypeNames.ToName(type));
    const bool repeatable = IsRepeatable(type);
    if (!repeatable && prefs.HasKey(key)) return;
    // Said on the first report only, since later ones return above. If that report comes before
    // the tutorial is finished, the event is recorded and this hint is never shown.
    if (type == CustomOnboardingTypes::UPGRADE_BUILDING_2_UNLOCK && IsFinished()) ShowLateHint(m_SecondBuildingHint);
    // InteractionComplete has already moved the index, so ending the wait only flips the status.
    if (!m_CurrentOnboardingState.InteractionStatus && !IsFinished() && WaitsFor(type)) {
        m_CurrentOnboardingState.InteractionStatus = true;
        // Saved with the key, so a quit right after the event cannot leave the tutorial waiting for good.
        Save();
        Engine::EventJournal::Note("onboarding_step", [&] {
            return nlohmann::json{{"step", m_CurrentOnboardingState.InteractionNumber}, {"status", true}};
        });
        ShowCurrentStep();
        RefreshPanel();
    }
    if (repeatable) return;
    // Recorded even if no wait was open, which lets AlreadyHappened skip a later wait for this
    // event.
    prefs.SetInt(key, 1);
    prefs.Save();
}

void OnboardingManager::ShowLateHint(const std::string& hint) {
    if (hint.empty()) return;
    m_LateHint = hint;
    RefreshPanel();
    m_LateHintRoutine = StartRoutine(HideLateHintAfter(m_LateHintSeconds));
}

Engine::Routine OnboardingManager::HideLateHintAfter(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    m_LateHintRoutine = {};
    // Emptied before the refresh, because an empty late hint is what hides the panel of a finished
    // tutorial.
    m_LateHint.clear();
    RefreshPanel();
}

}  // namespace Tarvo::Tech
