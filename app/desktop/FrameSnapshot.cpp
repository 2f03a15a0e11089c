/*
 * Copies what a frame needs for drawing out of the live runtime into a plain value, and mixes two
 * such values into an in-between one. Capture picks the camera, then visits the objects once,
 * turning visuals into records and graphics that stand in the world into labels, and adds the
 * active particle bursts last. Each record and label carries its component's address as a key.
 * Blend pairs entries of two snapshots by that key and interpolates only poses, so it needs no
 * runtime.
 */
#include "app/desktop/FrameSnapshot.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraService.h"
#include "engine/services/MaterialLibrary.h"
#include "engine/services/MeshLibrary.h"
#include "engine/services/ParticleService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Salon::Desktop {

namespace {

using Engine::GameObject;
using Engine::Vector3;

Pose PoseOf(const GameObject& object) {
    const auto& t = object.GetTransform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

// Walks from the object itself up to the root, so a canvas on the object counts as well as one on
// a distant ancestor.
bool UnderCanvas(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->GetTransform().Parent())
        if (g->GetComponent<Engine::Canvas>()) return true;
    return false;
}

bool IsGroundRole(const std::string& role) {
    return role == "floor" || role == "tile" || role == "rug" || role == "zone" || role == "ground" || role == "decal";
}

bool SkipsShadow(const std::string& role) {
    return IsGroundRole(role) || role == "hair" || role == "head" || role == "sign" || role == "tool" ||
           role == "wall" || role == "item" || role == "onboarding" || role == "coin";
}

VisualRecord RecordOf(const Engine::Visual& visual, const Engine::MaterialLibrary* materials, Engine::MeshLibrary* meshes) {
    VisualRecord r;
    // The address stays the same from one capture to the next while the component lives, which
    // lets Blend find its earlier pose.
    r.key = &visual;
    r.pose = PoseOf(visual.GetGameObject());
    r.shape = visual.m_Shape;
    r.size = visual.m_Size;
    r.center = visual.m_Center;
    r.color = visual.m_Color;
    if (!visual.m_Material.empty() && materials) {
        if (const auto* m = materials->FindMaterial(visual.m_Material))
            if (auto c = m->GetColor("_Color")) r.color = *c;
    }
    // The record's shape may change to Box below, while the layer test further down still looks at
    // the visual's own shape. For the box, a size.y of 2 around a centre at 0 moves the centre to
    // 1, so it spans 0 to 2 instead of sinking to -1.
    if (r.shape == Engine::Visual::Shape::Mesh) {
        if (meshes && !visual.m_Mesh.empty()) r.mesh = meshes->Get(visual.m_Mesh);
        // A model that cannot be drawn shows as a box of its scale standing where it would stand.
        if (!r.mesh) r.shape = Engine::Visual::Shape::Box, r.center.y += r.size.y * 0.5f;
    }
    // The object-space box the visual fills, for the layer and the shadow.
    const Vector3 low = r.mesh ? r.center + Vector3::Scale(r.mesh->BoundsMin(), r.size) : r.center - r.size * 0.5f;
    const Vector3 high = r.mesh ? r.center + Vector3::Scale(r.mesh->BoundsMax(), r.size) : r.center + r.size * 0.5f;
    // Flat things at floor height are drawn first, under every shadow and solid.
    const float height = (high.y - low.y) * r.pose.scale.y;
    // The height includes the object's scale: a box 0.2 high at scale 0.5 measures 0.1 and counts
    // as flat.
    const bool flat = visual.m_Shape == Engine::Visual::Shape::Quad || height < 0.12f;
    const float middle = (low.y + high.y) * 0.5f;
    r.layer = IsGroundRole(visual.m_Role) || (flat && r.pose.position.y + middle < 0.15f) ? Layer::Ground : Layer::Solid;
    // Must come before the shadow test, which accepts the Solid layer only.
    if (visual.m_Role == "coin") r.layer = Layer::Screen;
    // Only a solid whose lowest point is under 0.5 casts a shadow: at position 1 and scale 1, a
    // box reaching 0.4 below its origin has its bottom at 0.6 and casts none.
    r.castsShadow = r.layer == Layer::Solid && !SkipsShadow(visual.m_Role) && r.color.a > 0.5f &&
                    r.pose.position.y + low.y * r.pose.scale.y < 0.5f;
    return r;
}

// Text takes precedence over an image on the same object. Disabled graphics, those under a canvas,
// empty texts and graphics of any other kind add nothing.
void AddLabel(const GameObject& object, FrameSnapshot& out) {
    const auto* text = object.GetComponent<Engine::Text>();
    const auto* image = object.GetComponent<Engine::Image>();
    const Engine::Graphic* graphic = text ? static_cast<const Engine::Graphic*>(text) : image;
    if (!graphic || !graphic->Enabled() || UnderCanvas(object)) return;
    WorldLabel label;
    label.key = graphic;
    label.pose = PoseOf(object);
    label.color = graphic->m_Color;
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    // Without a RectTransform there is no size to read, so the label gets one unit each way.
    label.size = rect ? rect->m_SizeDelta : Engine::Vector2{1, 1};
    if (text) {
        if (text->m_Text.empty()) return;
        label.isText = true;
        label.text = text->m_Text;
        label.fontSize = text->m_FontSize;
        label.bold = text->m_Bold;
        label.font = text->m_Font;
        label.lineSpacing = text->m_LineSpacing;
        label.fitted = text->m_Fitted;
        label.fontScale = text->m_FontScale;
        label.alignment = text->m_Alignment;
    } else {
        label.sprite = image->m_Sprite;
        label.filled = image->m_Type == Engine::ImageType::Filled;
        label.fillMethod = image->m_FillMethod;
        label.fillOrigin = image->m_FillOrigin;
        label.fillClockwise = image->m_FillClockwise;
        label.fillAmount = image->FillAmount();
    }
    out.labels.push_back(std::move(label));
}

Pose BlendPose(const Pose& a, const Pose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Engine::Quaternion::Slerp(a.rotation, b.rotation, t), Vector3::Lerp(a.scale, b.scale, t)};
}

}  // namespace

FrameSnapshot FrameSnapshot::Capture(Engine::Runtime& runtime) {
    FrameSnapshot out;
    out.frame = runtime.GetClock().FrameCount();
    const auto* materials = runtime.GetSystem<Engine::MaterialLibrary>();
    auto* meshes = runtime.GetSystem<Engine::MeshLibrary>();
    if (materials) out.ambient = materials->AmbientLight();
    Engine::Camera* camera = nullptr;
    if (auto* cameras = runtime.GetSystem<Engine::CameraService>()) camera = cameras->MainCamera();
    // Used when there is no camera service or it has no main camera. If this finds none either,
    // the camera fields keep their defaults.
    if (!camera) camera = runtime.FindObjectOfType<Engine::Camera>();
    if (camera) {
        out.hasCamera = true;
        out.camera = PoseOf(camera->GetGameObject());
        out.fieldOfView = camera->m_FieldOfView;
        out.background = camera->m_BackgroundColor;
    }
    runtime.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components()) {
            if (const auto* visual = dynamic_cast<const Engine::Visual*>(component.get())) {
                // The visual's own alpha decides here, before RecordOf may replace the colour with
                // its material's.
                if (visual->Enabled() && visual->m_Color.a > 0.01f) out.visuals.push_back(RecordOf(*visual, materials, meshes));
            } else if (dynamic_cast<const Engine::Graphic*>(component.get())) {
                AddLabel(object, out);
            }
        }
    });
    if (const auto* particles = runtime.GetSystem<Engine::ParticleService>())
        for (const auto& b : particles->ActiveBursts())
            out.bursts.push_back({b.id, b.position, b.color, b.age, b.duration, b.looping});
    return out;
}

// Starts from a copy of the later snapshot, so colours, texts, bursts and the set of things shown
// are the later ones at every t. Something only in the earlier snapshot is not drawn, and
// something new appears at its final pose at once.
FrameSnapshot FrameSnapshot::Blend(const FrameSnapshot& from, const FrameSnapshot& to, float t) {
    FrameSnapshot out = to;
    if (t >= 1) return out;
    if (from.hasCamera && to.hasCamera) out.camera = BlendPose(from.camera, to.camera, t);
    // Holds pointers into the earlier snapshot's vectors, which stay valid because that snapshot
    // is not changed during the call. The keys are only compared, never followed, so a component
    // destroyed since its capture does no harm.
    std::unordered_map<const void*, const Pose*> previous;
    previous.reserve(from.visuals.size() + from.labels.size());
    for (const auto& v : from.visuals) previous.emplace(v.key, &v.pose);
    for (const auto& l : from.labels) previous.emplace(l.key, &l.pose);
    for (auto& v : out.visuals)
        if (auto it = previous.find(v.key); it != previous.end()) v.pose = BlendPose(*it->second, v.pose, t);
    for (auto& l : out.labels)
        if (auto it = previous.find(l.key); it != previous.end()) l.pose = BlendPose(*it->second, l.pose, t);
    return out;
}

}  // namespace Salon::Desktop
