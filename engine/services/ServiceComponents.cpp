/*
 * Tells the component registry which service components exist and which of their data members can
 * be set by name. Each chain starts with the component's type and name, then pairs a string with a
 * pointer to member for each field.
 */
#include "engine/services/ServiceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/services/Animator.h"
#include "engine/services/AudioSource.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraRig.h"
#include "engine/services/ParticleEmitter.h"
#include "engine/services/Visual.h"

namespace Engine {

// The strings are the names used in scene files and are separate from the C++ identifiers:
// renaming a member needs only its pointer changed here, while changing a string breaks the files
// that use it.
void RegisterServiceComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator").Field("m_Speed", &Animator::m_Speed).Field("m_State", &Animator::m_State);
    // The emitter's m_Burst is left out: it is private state of a running effect, not something a
    // scene sets.
    registry.Register<ParticleEmitter>("ParticleEmitter")
        .Field("m_Effect", &ParticleEmitter::m_Effect)
        .Field("m_Duration", &ParticleEmitter::m_Duration)
        .Field("m_Looping", &ParticleEmitter::m_Looping)
        .Field("m_PlayOnAwake", &ParticleEmitter::m_PlayOnAwake)
        .Field("m_Color", &ParticleEmitter::m_Color);
    registry.Register<AudioSource>("AudioSource")
        .Field("m_Clip", &AudioSource::m_Clip)
        .Field("m_Volume", &AudioSource::m_Volume)
        .Field("m_Loop", &AudioSource::m_Loop)
        .Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake);
    registry.Register<Camera>("Camera")
        .Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_Orthographic", &Camera::m_Orthographic)
        .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
        .Field("m_NearClip", &Camera::m_NearClip)
        .Field("m_FarClip", &Camera::m_FarClip)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor)
        .Field("m_KeepInFrame", &Camera::m_KeepInFrame)
        .Field("m_KeepInFrameMargin", &Camera::m_KeepInFrameMargin);
    registry.Register<CameraRig>("CameraRig")
        .Field("m_Priority", &CameraRig::m_Priority)
        .Field("m_Follow", &CameraRig::m_Follow)
        .Field("m_FollowOffset", &CameraRig::m_FollowOffset)
        .Field("m_LookAt", &CameraRig::m_LookAt)
        .Field("m_FieldOfView", &CameraRig::m_FieldOfView);
    // m_Shape is an enum with its own FieldCodec in Visual.h, which accepts a shape's name or its
    // number.
    registry.Register<Visual>("Visual")
        .Field("m_Shape", &Visual::m_Shape)
        .Field("m_Size", &Visual::m_Size)
        .Field("m_Center", &Visual::m_Center)
        .Field("m_Color", &Visual::m_Color)
        .Field("m_Mesh", &Visual::m_Mesh)
        .Field("m_Material", &Visual::m_Material)
        .Field("m_Role", &Visual::m_Role);
}

}  // namespace Engine
