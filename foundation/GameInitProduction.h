#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Tarvo::Tech {

// The loading screen of the first scene: fixes the A/B cohort and fills its bar toward the part
// that precedes the scene switch. The switch itself belongs to the splash.
class GameInitProduction : public Engine::Component {
public:
    static constexpr float FILL_SPEED = 0.75f;  // bar lengths per second

    Engine::Ref<Engine::Image> m_LoadingBar;
    float m_MaxBarLengthBeforeSceneLoad = 0.8f;

    void Start() override;
    void Update() override;
};

}  // namespace Tarvo::Tech
