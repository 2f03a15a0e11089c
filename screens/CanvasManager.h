#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonMB.h"
#include "screens/CanvasEntity.h"
#include "screens/CanvasType.h"

namespace Tarvo::Tech {

// Shows exactly one of the scene's four canvases. Choosing a game-over canvas locks it: every
// later request is refused until the scene is reloaded.
class CanvasManager : public SingletonMB<CanvasManager> {
public:
    std::vector<Engine::Ref<CanvasEntity>> m_CanvasEntities;
    Engine::Ref<CanvasEntity> m_CurrentCanvasEntity;
    std::map<CanvasType, Engine::Ref<CanvasEntity>> m_CanvasTypeToEntityDict;
    bool m_IsGameOver = false;

    void Awake() override;
    void Start() override;

    void SwitchCanvas(CanvasType type, const std::string& customMessage = {}, int coinCount = 0);
    // Switches after `time` seconds of game time; a game-over type locks the manager at once.
    void SwitchCanvasAfter(CanvasType type, float time, const std::string& customMessage = {}, int coinCount = 0);
    // Switches at once, past the game-over lock (debug control).
    void TestCanvasChange(CanvasType type);

    // The start screen's play control.
    void _Handle_Button_Start();
    // The game-over screens' continue control: the level starts again from a fresh scene.
    void _Handle_Button_Next();

    CanvasEntity* CurrentCanvas() const { return m_CurrentCanvasEntity.Get(); }
    // True while the canvas of that type is the one shown.
    bool IsShowing(CanvasType type) const;

    // A canvas became the one shown (its type).
    Engine::Event<CanvasType> OnCanvasSwitched;
    bool IsGameOver() const { return m_IsGameOver; }

private:
    void SwitchCanvasProper(CanvasType type, const std::string& customMessage, int coinCount);
    Engine::Routine SwitchAfter(CanvasType type, float time, std::string customMessage, int coinCount);
};

}  // namespace Tarvo::Tech
