#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/Camera.h"

namespace Tarvo::Tech {

// Faces the same way as the salon's main camera, once the camera has moved for the frame.
class Billboard : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> m_Target;

    void Start() override;
    void OnEnable() override;
    void Face();

private:
    Engine::Routine FollowAfterEveryFrame();
    bool m_Following = false;
};

}  // namespace Tarvo::Tech
