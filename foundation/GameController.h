#pragma once
#include "foundation/TarvoGameManager.h"

namespace Tarvo::Tech {

// This game's game manager, reached as GameController::Instance().
class GameController : public TarvoGameManager<GameController> {
public:
    void HandleSceneLoad() override {}
};

}  // namespace Tarvo::Tech
