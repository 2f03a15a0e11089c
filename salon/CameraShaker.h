#pragma once
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Tarvo::Tech {

// One camera shake at a time: a call while a shake runs is ignored.
class CameraShaker : public Engine::Component {
public:
    Engine::Tween shakeTween;
    std::mutex syncLock;

    // The main camera that the CameraService drives is shaken by the service (its pose is rewritten
    // every frame); any other camera object by a position-shake tween. Both fade out.
    void shake(Engine::GameObject& cameraObject, float duration, float strength, int vibrato);
    bool IsShaking() const { return shakeTween.IsActive(); }
};

}  // namespace Tarvo::Tech
