/*
 * Chooses a live rig and a main camera after the late updates, works out the pose and writes it to
 * the camera's transform with any shake on top. OnLateUpdate keeps a fixed order: the rig switch
 * and blend state first, then the pose, the shakes, the keep-in-frame pull and last Apply. m_Pose
 * never contains shake, so a blend starts from a steady pose while the offset travels apart in
 * m_ShakeOffset. Rigs and cameras are held through Ref, so each use checks for null.
 */
#include "engine/services/CameraService.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Camera.h"

namespace Engine {

namespace {
std::string NameOf(const CameraRig* rig) { return rig ? rig->GetGameObject().Name() : std::string(); }

CameraPose Blend(const CameraPose& from, const CameraPose& to, float t) {
    // Smoothstep: slow at both ends. A quarter of the way in time gives 0.0625 * 2.5 = 0.156 of
    // the way in space.
    const float eased = t * t * (3 - 2 * t);
    return {Vector3::Lerp(from.position, to.position, eased), Quaternion::Slerp(from.rotation, to.rotation, eased),
            Mathf::LerpUnclamped(from.fieldOfView, to.fieldOfView, eased)};
}
constexpr float kDefaultAspect = 16.f / 9.f;
constexpr float kDefaultKeepInFrameMargin = 0.85f;
}  // namespace

CameraService::CameraService(Runtime& runtime) : m_Runtime(runtime), m_Switches(64) {}

float CameraService::Aspect() const {
    const float aspect = m_AspectSource ? m_AspectSource() : kDefaultAspect;
    // A source that divides by a window height of zero yields infinity or NaN, which would spoil
    // the pose in KeepInFrame.
    return std::isfinite(aspect) && aspect > 0 ? aspect : kDefaultAspect;
}

void CameraService::KeepInFrame(Camera& camera, CameraPose& pose) const {
    const GameObject* kept = camera.m_KeepInFrame.Get();
    if (!kept || camera.m_Orthographic) return;
    float margin = camera.m_KeepInFrameMargin;
    if (!std::isfinite(margin) || margin <= 0 || margin > 1) {
        Log::Warning("Camera '{}': m_KeepInFrameMargin {} is not within (0, 1]; {} is used", camera.GetGameObject().Name(),
                     margin, kDefaultKeepInFrameMargin);
        margin = camera.m_KeepInFrameMargin = kDefaultKeepInFrameMargin;  // warned once
    }
    // The clamp keeps the tangent positive and finite, as it is a divisor below.
    const float tanHalfHeight = std::tan(std::clamp(pose.fieldOfView, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad);
    const float tanHalfWidth = tanHalfHeight * Aspect();
    const Vector3 local = pose.rotation.Inverse() * (kept->GetTransform().Position() - pose.position);
    // The depth at which the object's offset across the view fits inside the margin.
    const float needed = std::max({std::abs(local.x) / (margin * tanHalfWidth), std::abs(local.y) / (margin * tanHalfHeight),
                                   camera.m_NearClip * 2});
    // Backing away along the view leaves x and y as they are and adds only depth. With both
    // tangents 1, a margin of 0.5 and the object at (2, 1, 3), x needs a depth of 4, so the camera
    // moves back by 1.
    if (needed > local.z) pose.position -= pose.rotation * Vector3::Forward() * (needed - local.z);
}

void CameraService::Register(CameraRig& rig) {
    // Removing first keeps one entry per rig, and enabling it again gives it the newest order,
    // which wins ties.
    Unregister(rig);
    m_Rigs.push_back({rig, ++m_EnableOrder});
}

void CameraService::Unregister(CameraRig& rig) {
    std::erase_if(m_Rigs, [&rig](const RigEntry& e) { return e.rig == &rig || e.rig == nullptr; });
}

void CameraService::Register(Camera& camera) {
    Unregister(camera);
    m_Cameras.emplace_back(camera);
}

void CameraService::Unregister(Camera& camera) {
    std::erase_if(m_Cameras, [&camera](const Ref<Camera>& c) { return c == &camera || c == nullptr; });
}

// The tag wins wherever the camera stands in the list; without it, the earliest registered of the
// enabled cameras is used.
Camera* CameraService::MainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : m_Cameras) {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

CameraRig* CameraService::SelectLive() const {
    const RigEntry* best = nullptr;
    for (const RigEntry& e : m_Rigs) {
        CameraRig* rig = e.rig.Get();
        if (!rig || !rig->IsActiveAndEnabled()) continue;
        if (!best || rig->m_Priority > best->rig->m_Priority ||
            (rig->m_Priority == best->rig->m_Priority && e.order > best->order))
            best = &e;
    }
    return best ? best->rig.Get() : nullptr;
}

void CameraService::Shake(float amplitude, float duration) {
    // A positive duration is also what AdvanceShakes relies on when it divides by it.
    if (amplitude <= 0 || duration <= 0) return;
    // One draw from the game's generator, so a shake shifts the game's sequence by a fixed amount.
    m_Shakes.push_back({amplitude, duration, 0, Random(m_Runtime.GetRandom().NextU64())});
}

void CameraService::AdvanceShakes(float dt) {
    m_ShakeLocal = {};
    for (ShakeState& s : m_Shakes) {
        s.elapsed += dt;
        // Amplitude 2 over 0.5 s has strength 2 * (1 - 0.1 / 0.5) = 1.6 after 0.1 s.
        const float strength = s.amplitude * (1 - s.elapsed / s.duration);
        if (strength <= 0) continue;
        m_ShakeLocal += Vector3(s.noise.Range(-1.f, 1.f), s.noise.Range(-1.f, 1.f), 0) * strength;
    }
    std::erase_if(m_Shakes, [](const ShakeState& s) { return s.elapsed >= s.duration; });
}

void CameraService::OnLateUpdate(Runtime& runtime) {
    const Clock& clock = runtime.GetClock();
    const float dt = clock.DeltaTime();
    CameraRig* best = SelectLive();
    // A destroyed live rig reads as null and so equals a null best; m_HasLive still reveals that
    // change, so it gets recorded.
    if (best != m_Live.Get() || (!best && m_HasLive)) {
        m_Switches.Push({m_LiveName, NameOf(best), m_Live, RefTo(best), clock.FrameCount(), clock.Time()});
        // The first rig ever cuts; later changes blend from wherever the camera is now.
        m_Blending = best && m_HasPose && m_BlendTime > 0;
        // Still last frame's pose here, including any keep-in-frame pull. Elapsed time starts at
        // zero, so the first blended frame matches it.
        m_BlendFrom = m_Pose;
        m_BlendElapsed = 0;
        m_Live = Engine::RefTo(best);
        m_LiveName = NameOf(best);
        m_HasLive = best != nullptr;
    } else if (m_Blending) {
        m_BlendElapsed += dt;
    }

    if (CameraRig* live = m_Live.Get()) {
        const CameraPose target = live->Pose();
        // The small tolerance absorbs rounding in the summed steps. A blend time set to zero
        // midway fails this test too, so the division is never by zero.
        if (m_Blending && m_BlendElapsed < m_BlendTime - 1e-4f) {
            m_Pose = Blend(m_BlendFrom, target, m_BlendElapsed / m_BlendTime);
        } else {
            m_Blending = false;
            m_Pose = target;
        }
        m_HasPose = true;
    }

    AdvanceShakes(dt);
    if (Camera* camera = MainCamera()) {
        // With a live rig m_Pose was just rebuilt, so pulls do not pile up from frame to frame;
        // without one it is stale and Apply ignores it.
        if (m_Live) KeepInFrame(*camera, m_Pose);
        Apply(*camera);
    }
}

void CameraService::OnSceneLoaded(Runtime&) {
    // The next change of rig then cuts, and a rig that stays live goes straight to its target.
    m_HasPose = false;
    m_Blending = false;
}

void CameraService::Apply(Camera& camera) {
    Transform& t = camera.GetTransform();
    if (m_ShakenCamera != &camera) m_ShakeOffset = {};  // a new main camera carries no old offset
    const Vector3 previousOffset = m_ShakeOffset;
    const bool driven = m_Live != nullptr;
    const Quaternion rotation = driven ? m_Pose.rotation : t.Rotation();
    m_ShakeOffset = rotation * Vector3::Right() * m_ShakeLocal.x + rotation * Vector3::Up() * m_ShakeLocal.y;
    if (driven) {
        t.SetPosition(m_Pose.position + m_ShakeOffset);
        t.SetRotation(m_Pose.rotation);
        if (!camera.m_Orthographic) camera.m_FieldOfView = m_Pose.fieldOfView;
    } else {
        // With no rig the transform is its own base, so the last offset comes off before the new
        // one goes on: 5.2 with offsets 0.2 then -0.1 becomes 4.9, not 5.1.
        t.SetPosition(t.Position() - previousOffset + m_ShakeOffset);
    }
    m_ShakenCamera = camera;
}

}  // namespace Engine
