#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tarvo::Tech {

// A click on the button on the same object reloads the active scene.
class OnButtonClickLoadScene : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void ReloadScene();

private:
    Engine::Subscription m_Click;
};

}  // namespace Tarvo::Tech
