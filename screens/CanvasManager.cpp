/*
 * Keeps track of which canvas is current and swaps it for another on request. Awake indexes the
 * canvases by type, and every switch then ends in SwitchCanvasProper, which hides, paints, shows
 * and announces. The game-over lock is tested by the callers and not in that last step, so the
 * request that sets the lock can still carry out its own switch.
 */
#include "screens/CanvasManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

void CanvasManager::Awake() {
    m_CanvasTypeToEntityDict.clear();
    for (const Engine::Ref<CanvasEntity>& ref : m_CanvasEntities) {
        CanvasEntity* entity = ref.Get();
        if (!entity) {
            Engine::Log::Error("CanvasManager '{}': an entry of m_CanvasEntities names no canvas", GetGameObject().Name());
            continue;
        }
        // The first canvas of a type wins, since emplace leaves an existing key alone. The loser
        // stays in m_CanvasEntities and is still hidden below.
        auto [it, added] = m_CanvasTypeToEntityDict.emplace(entity->GetCanvasType(), ref);
        if (!added) {
            Engine::Log::Error("CanvasManager '{}': canvases '{}' and '{}' both have type {}; '{}' is ignored",
                               GetGameObject().Name(), it->second->GetGameObject().Name(),
                               entity->GetGameObject().Name(), kCanvasTypeNames.ToName(entity->GetCanvasType()),
                               entity->GetGameObject().Name());
        }
    }
    // Only the canvas chosen at start shows.
    for (const Engine::Ref<CanvasEntity>& ref : m_CanvasEntities)
        if (ref && ref != m_CurrentCanvasEntity) ref->Hide();
}

void CanvasManager::Start() {
    // A game-over canvas may have been requested before Start runs; the start screen must not
    // replace it.
    if (!m_IsGameOver) SwitchCanvasProper(CanvasType::StartScreen, {}, 0);
}

void CanvasManager::SwitchCanvas(CanvasType type, const std::string& customMessage, int coinCount) {
    if (m_IsGameOver) return;
    if (IsGameOverCanvas(type)) m_IsGameOver = true;
    SwitchCanvasProper(type, customMessage, coinCount);
}

void CanvasManager::SwitchCanvasAfter(CanvasType type, float time, const std::string& customMessage, int coinCount) {
    if (m_IsGameOver) return;
    // Locked before the wait, so a request made during the delay cannot displace the chosen
    // ending.
    if (IsGameOverCanvas(type)) m_IsGameOver = true;
    StartRoutine(SwitchAfter(type, time, customMessage, coinCount));
}

// The message is taken by value because the routine outlives the call: a reference could dangle
// after the wait.
Engine::Routine CanvasManager::SwitchAfter(CanvasType type, float time, std::string customMessage, int coinCount) {
    co_await Engine::WaitForSeconds{time};
    // Calling SwitchCanvas here would refuse a game-over type, whose lock is already set.
    SwitchCanvasProper(type, customMessage, coinCount);
}

void CanvasManager::TestCanvasChange(CanvasType type) { SwitchCanvasProper(type, {}, 0); }

void CanvasManager::_Handle_Button_Start() {
    if (!m_IsGameOver) SwitchCanvasProper(CanvasType::GameScene, {}, 0);
}

void CanvasManager::_Handle_Button_Next() {
    Engine::SceneManager& scenes = GetRuntime().Scenes();
    const Engine::Scene& active = scenes.ActiveScene();
    if (active.BuildIndex() >= 0) scenes.LoadScene(active.BuildIndex());
    else scenes.LoadScene(active.Name());  // a scene outside the build list reloads by name
}

void CanvasManager::SwitchCanvasProper(CanvasType type, const std::string& customMessage, int coinCount) {
    auto it = m_CanvasTypeToEntityDict.find(type);
    if (it == m_CanvasTypeToEntityDict.end() || !it->second) {
        Engine::Log::Error("CanvasManager '{}': the scene has no canvas of type {}", GetGameObject().Name(),
                           kCanvasTypeNames.ToName(type));
        return;
    }
    CanvasEntity* current = m_CurrentCanvasEntity.Get();
    // Asking for the type already showing does nothing: no repaint with the new message or count,
    // and no event.
    if (current && current->GetCanvasType() == type) return;
    // The first switch of a scene has nothing showing to hide.
    if (current) current->Hide();
    // Set before the event, so listeners that ask IsShowing get the new type. Painting comes
    // before showing, so the canvas does not appear with its previous texts.
    m_CurrentCanvasEntity = it->second;
    it->second->Paint(customMessage, coinCount);
    it->second->Show();
    OnCanvasSwitched.Invoke(type);
}

bool CanvasManager::IsShowing(CanvasType type) const {
    const CanvasEntity* current = m_CurrentCanvasEntity.Get();
    return current && current->GetCanvasType() == type;
}

}  // namespace Tarvo::Tech
