#include "salon/CameraShaker.h"

#include "engine/core/Runtime.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraService.h"
#include "engine/tween/Tweens.h"

namespace Tarvo::Tech {

void CameraShaker::shake(Engine::GameObject& cameraObject, float duration, float strength, int vibrato) {
    std::lock_guard lock(syncLock);
    if (shakeTween.IsActive()) return;
    auto* service = GetRuntime().GetSystem<Engine::CameraService>();
    Engine::Camera* camera = cameraObject.GetComponent<Engine::Camera>();
    if (service && camera && service->MainCamera() == camera) {
        service->Shake(strength, duration);
        // The service's shake has no handle: a timer of the same length marks it as running.
        shakeTween = Engine::Tweens::DelayedCall(duration, [] {}, &cameraObject);
        return;
    }
    shakeTween = Engine::Tweens::ShakePosition(cameraObject.GetTransform(), duration, strength, vibrato);
}

}  // namespace Tarvo::Tech
