/*
 * Paints a frame snapshot's 3D content onto the CPU raster. The raster gets flat triangles without
 * depth, so painting order alone decides what covers what. DrawSolids turns each visual into
 * shaded screen triangles, gathers them by layer, sorts the layers that need it and paints floor,
 * shadows, solids, screen layer and bursts in that order; DrawLabels adds text and pictures in a
 * call of its own. The face lists, vertex buffers and sort keys are members reused from visual to
 * visual and frame to frame, so one renderer cannot serve two threads at once.
 */
#include "app/desktop/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/desktop/SpriteCache.h"
#include "app/desktop/TextCache.h"

namespace Salon::Desktop {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

// Adds a triangle wound so that its normal points away from the origin, whatever order the corners
// come in. That test only holds for solids built around the origin. Triangles with next to no
// area, such as those where a profile touches the axis, are dropped.
void AddOutward(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-10f) return;
    const Vector3 centroid = (a + b + c) / 3.f;
    if (Vector3::Dot(n, centroid) < 0) std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A solid of revolution about y from a profile of (radius, height) points, bottom to top.
std::vector<Vector3> Revolve(const std::vector<Vector2>& profile, int segments) {
    std::vector<Vector3> out;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        // Each pair of neighbouring profile points gives a quad per slice, cut into two triangles.
        // Where a point has radius 0 one of the two collapses and AddOutward drops it: a
        // cylinder's four-point profile leaves 4 triangles a slice, 56 for 14 slices.
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            auto at = [&](size_t k, float a) { return Vector3{profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a)}; };
            AddOutward(out, at(i, a0), at(i, a1), at(i + 1, a1));
            AddOutward(out, at(i, a0), at(i + 1, a1), at(i + 1, a0));
        }
    }
    return out;
}

std::vector<Vector2> SphereProfile(int rings, float bottom, float top, float radius) {
    std::vector<Vector2> p;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({radius * std::cos(a), std::sin(a) < 0 ? bottom + (std::sin(a) + 1) * radius : top + std::sin(a) * radius});
    }
    return p;
}

std::vector<Vector3> BoxPoints() {
    std::vector<Vector3> out;
    // Two opposite sides per axis, two triangles each: 12 triangles, 36 points. The corners need
    // no care for winding, since AddOutward settles it.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-0.5f, 0.5f}) {
            auto corner = [&](float u, float v) {
                Vector3 p;
                float* c = &p.x;
                c[axis] = sign;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = v;
                return p;
            };
            AddOutward(out, corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f));
            AddOutward(out, corner(-0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f));
        }
    }
    return out;
}

std::vector<Vector3> CapsulePoints() {
    // Caps take a fifth of the height each: the proportions of a standing figure.
    std::vector<Vector3> points = Revolve(SphereProfile(6, -0.28f, 0.28f, 0.22f), 12);
    for (auto& p : points) p.x *= 0.5f / 0.22f, p.z *= 0.5f / 0.22f;
    return points;
}

float Luma(Engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Whether a sphere in view space may cover any of the screen.
bool MayBeSeen(const ViewProjection& view, Vector3 centreView, float radius) {
    if (centreView.z + radius <= view.NearClip()) return false;
    // The sphere reaches the camera's own plane, where projecting it means nothing, so it counts
    // as seen.
    if (centreView.z <= radius) return true;
    const float pixels = view.PixelsPerUnit(centreView.z) * radius;
    const Vector2 c = view.ViewToScreen(centreView), screen = view.ScreenSize();
    return c.x + pixels >= 0 && c.y + pixels >= 0 && c.x - pixels <= screen.x && c.y - pixels <= screen.y;
}

// The first row whose pixel centres lie at or below y, for y within a screen or a little off it.
int FirstRowAtOrBelow(float y) {
    // A ceiling of y - 0.5, as row r has its centre at r + 0.5: y 10.2 gives 9.7, cut to 9 and
    // raised to row 10. The clamp keeps far-off values within what an int can hold.
    const float v = std::clamp(y - 0.5f, -2.f, 1e6f);
    const int t = static_cast<int>(v);
    return t + (static_cast<float>(t) < v ? 1 : 0);
}

uint32_t Shaded(Engine::Color color, float light) {
    color.r *= light, color.g *= light, color.b *= light;
    const SDL_Color sc = ToSdl(color);
    return Raster::Pack(sc.r, sc.g, sc.b, sc.a);
}

}  // namespace

ViewProjection ViewOf(const FrameSnapshot& snapshot, Vector2 screenSize) {
    if (!snapshot.hasCamera)
        return ViewProjection({0, 16, -12}, Engine::Quaternion::Euler(55, 0, 0), 60, screenSize);
    return ViewProjection(snapshot.camera.position, snapshot.camera.rotation, snapshot.fieldOfView, screenSize);
}

// The unit shapes are built once here and shared by all visuals drawn without a mesh of their own.
// The low versions have fewer slices: 8 instead of 14 for the cylinder, so 32 triangles instead of
// 56.
WorldRenderer::WorldRenderer(TextCache& text)
    : m_Text(text),
      m_Box(Engine::Mesh::FromTriangles(BoxPoints())),
      // Quads lie in their object's x-y plane; both sides are drawn.
      m_Quad(Engine::Mesh::FromTriangles(
          {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}})),
      m_Sphere(Engine::Mesh::FromTriangles(Revolve(SphereProfile(6, 0, 0, 0.5f), 12))),
      m_SphereLow(Engine::Mesh::FromTriangles(Revolve(SphereProfile(4, 0, 0, 0.5f), 8))),
      m_Cylinder(Engine::Mesh::FromTriangles(Revolve({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 14))),
      m_CylinderLow(Engine::Mesh::FromTriangles(Revolve({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 8))),
      m_Cone(Engine::Mesh::FromTriangles(Revolve({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 12))),
      m_Capsule(Engine::Mesh::FromTriangles(CapsulePoints())),
      m_Light(Vector3{0.35f, 1.f, -0.55f}.Normalized()) {}

const Engine::Mesh& WorldRenderer::MeshFor(Engine::Visual::Shape shape, bool detailed) const {
    using S = Engine::Visual::Shape;
    switch (shape) {
        case S::Box: return m_Box;
        case S::Sphere: return detailed ? m_Sphere : m_SphereLow;
        case S::Cylinder: return detailed ? m_Cylinder : m_CylinderLow;
        case S::Capsule: return m_Capsule;
        case S::Quad: return m_Quad;
        case S::Cone: return m_Cone;
        case S::Mesh: break;  // a model that did not load is recorded as a box
    }
    return m_Box;
}

// Appends the visual's visible faces to out, shaded and projected. m_ViewPoints and m_ScreenPoints
// hold this visual's vertices only and are overwritten by the next call, which is why faces copy
// their screen corners.
void WorldRenderer::AddVisual(const VisualRecord& visual, const ViewProjection& view, std::vector<Face>& out) {
    const Pose& pose = visual.pose;
    const Vector3 scale = Vector3::Scale(pose.scale, visual.size);
    const Vector3 ax = pose.rotation * Vector3{scale.x, 0, 0};
    const Vector3 ay = pose.rotation * Vector3{0, scale.y, 0};
    const Vector3 az = pose.rotation * Vector3{0, 0, scale.z};
    const Vector3 origin = pose.position + pose.rotation * Vector3::Scale(pose.scale, visual.center);
    // Model space straight to view space: one affine map, nine products a vertex.
    const Vector3 vo = view.ToView(origin);
    const Vector3 vx = view.ToView(origin + ax) - vo, vy = view.ToView(origin + ay) - vo, vz = view.ToView(origin + az) - vo;
    auto toView = [&](Vector3 p) { return vo + vx * p.x + vy * p.y + vz * p.z; };
    const float stretch = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Engine::Mesh* mesh = visual.mesh.get();
    if (!mesh) {
        // A simple solid is a unit shape around its centre, rounder when it is larger on screen.
        const float pixels = view.PixelsPerUnit(std::max(vo.z, view.NearClip() + 0.01f)) * stretch * 0.5f;
        // For a unit solid on a 720-pixel-high, 60-degree view, pixels is about 31 at depth 10,
        // which takes the detailed mesh, and about 10 at depth 30, which does not. The depth is
        // held just past the near plane, as PixelsPerUnit answers 0 at or before it.
        mesh = &MeshFor(visual.shape, pixels > 14);
    }
    const Vector3 middle = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    if (!MayBeSeen(view, toView(middle), mesh->Radius() * stretch)) return;

    const auto& positions = mesh->Positions();
    m_ViewPoints.resize(positions.size());
    m_ScreenPoints.resize(positions.size());
    const float nearClip = view.NearClip();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3 v = toView(positions[i]);
        m_ViewPoints[i] = v;
        // The zero is only a placeholder: the face loop skips any triangle with a corner at or
        // before the near plane before its screen points are used.
        m_ScreenPoints[i] = v.z > nearClip ? view.ViewToScreen(v) : Vector2{};
    }
    const bool twoSided = !visual.mesh && visual.shape == Engine::Visual::Shape::Quad;
    // The rims of floor slabs are a pixel or two tall from above: only their tops are drawn.
    const bool topsOnly = visual.layer == Layer::Ground && !twoSided;
    // A mirroring scale turns the winding over.
    const float winding = scale.x * scale.y * scale.z < 0 ? -1.f : 1.f;
    // Normals go to world space by the inverse scale, then the rotation: the light and the up
    // direction are turned into model space instead, once.
    const Vector3 inverseScale{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
    const Engine::Quaternion toModel = pose.rotation.Inverse();
    const Vector3 light = toModel * m_Light, up = toModel * Vector3::Up();
    const Engine::Color tint = visual.color;
    const auto& indices = mesh->Indices();
    const auto& normals = mesh->FaceNormals();
    const auto& colors = mesh->FaceColors();
    const auto& centres = mesh->FaceCentres();
    // With an even scale the model's unit normals stay unit: no root a face.
    const bool even = std::abs(std::abs(scale.x) - std::abs(scale.y)) < 1e-4f * stretch &&
                      std::abs(std::abs(scale.x) - std::abs(scale.z)) < 1e-4f * stretch;
    auto sign = [](float v) { return v < 0 ? -1.f : 1.f; };
    // An even scale of (2, -2, 2) gives (1, -1, 1): a mirrored axis still turns the normal, and
    // its length does not change.
    const Vector3 normalScale = even ? Vector3{sign(scale.x), sign(scale.y), sign(scale.z)} : inverseScale;
    const Vector2 screen = view.ScreenSize();
    for (size_t f = 0, i = 0; i + 2 < indices.size(); ++f, i += 3) {
        const uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (m_ViewPoints[ia].z <= nearClip || m_ViewPoints[ib].z <= nearClip || m_ViewPoints[ic].z <= nearClip) continue;
        const Vector2 a = m_ScreenPoints[ia], b = m_ScreenPoints[ib], c = m_ScreenPoints[ic];
        // Counter-clockwise from outside is clockwise on a screen whose y points down.
        const float facing = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * winding;
        // Zero is a face seen edge-on, negative one seen from behind; only a quad shows its back.
        if (facing == 0 || (facing < 0 && !twoSided)) continue;
        // Faces off the screen or between two rows of pixel centres fill nothing: they are
        // neither lit nor sorted. Most faces of a distant model are such slivers.
        const float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
        if (bottom <= 0 || top >= screen.y || std::max({a.x, b.x, c.x}) <= 0 || std::min({a.x, b.x, c.x}) >= screen.x) continue;
        // A face from y 10.6 to 11.4 falls between the centres at 10.5 and 11.5: both ends give
        // row 11 and it is skipped.
        if (FirstRowAtOrBelow(top) == FirstRowAtOrBelow(bottom)) continue;
        Vector3 n = Vector3::Scale(normals[f], normalScale);
        if (facing < 0) n = -n;
        const float length = even ? 1.f : n.Magnitude();
        // Keeps faces tilted less than 60 degrees from up. The limit is multiplied by length
        // because n need not be a unit vector under an uneven scale.
        if (topsOnly && Vector3::Dot(n, up) <= 0.5f * length) continue;
        // A zero scale can leave a normal without length; such a face gets the ambient light
        // alone.
        const float diffuse = length > 0 ? std::max(0.f, Vector3::Dot(n, light) / length) : 0.f;
        const Engine::Color base = colors[f];
        // Opacity comes from the visual's tint; the alpha of the face's own colour is not used.
        const Engine::Color color(base.r * tint.r, base.g * tint.g, base.b * tint.b, tint.a);
        // Sorted by the middle of the flat face the triangle is part of, so that both halves of
        // a box's top go together and nothing sorted between them shows through their seam.
        const Vector3 centre = centres[f];
        const float depth = vo.z + vx.z * centre.x + vy.z * centre.y + vz.z * centre.z;
        // Light runs from m_Ambient up to 1: with 0.45 ambient and a diffuse of 0.5 it is 0.45 +
        // 0.55 * 0.5 = 0.725.
        out.push_back({depth, {a, b, c}, Shaded(color, m_Ambient + (1 - m_Ambient) * diffuse)});
    }
}

// Lays a flat dark ellipse just above height 0, under the visual's centre whatever height that
// has. Its axes stay along world x and z; the rotation moves only the centre.
void WorldRenderer::AddShadow(const VisualRecord& visual, const ViewProjection& view, Raster& raster) {
    const Pose& pose = visual.pose;
    // A model's footprint is its bounds at its scale; a solid's is its size.
    Vector3 centre = visual.center, extent = visual.size;
    if (visual.mesh) {
        centre += Vector3::Scale((visual.mesh->BoundsMin() + visual.mesh->BoundsMax()) * 0.5f, visual.size);
        extent = Vector3::Scale(visual.mesh->BoundsMax() - visual.mesh->BoundsMin(), visual.size);
    }
    const Vector3 base = pose.position + pose.rotation * Vector3::Scale(pose.scale, centre);
    // An extent of 1 gives a radius of 0.62, so rings of 0.775 and 0.558; the minimum of 0.1 keeps
    // thin things from losing their shadow.
    const float rx = std::max(0.1f, std::abs(extent.x * pose.scale.x) * 0.62f);
    const float rz = std::max(0.1f, std::abs(extent.z * pose.scale.z) * 0.62f);
    // Two rings, the outer fainter, read as a soft edge.
    for (int ring = 0; ring < 2; ++ring) {
        const float grow = ring == 0 ? 1.25f : 0.9f;
        const uint32_t color = Raster::Pack(20, 16, 30, static_cast<uint8_t>(ring == 0 ? 38 : 52));
        std::array<Vector2, 17> pts;
        size_t n = 0;
        bool visible = true;
        for (int i = 0; i < 16; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 16.f;
            const Vector3 w{base.x + rx * grow * std::cos(a), 0.02f, base.z + rz * grow * std::sin(a)};
            auto p = view.ToScreen(w);
            // One point at or before the near plane drops the whole ring, since a fan without it
            // would have the wrong outline.
            if (!p) { visible = false; break; }
            pts[n++] = *p;
        }
        if (visible)
            for (size_t i = 1; i + 1 < n; ++i) raster.Triangle(pts[0], pts[i], pts[i + 1], color);
    }
}

void WorldRenderer::SortFarFirst(std::vector<Face>& faces) {
    // A stable radix sort on the bits of the depth (positive floats order as their bits do):
    // models bring tens of thousands of faces a frame, where a comparison sort costs milliseconds.
    const size_t n = faces.size();
    m_Keys.resize(n);
    m_KeysSpare.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &faces[i].depth, sizeof bits);
        // Inverted bits turn the ascending sort into far first. Only key and index move through
        // the passes; the faces are copied once, at the end.
        m_Keys[i] = {~bits, static_cast<uint32_t>(i)};
    }
    for (int shift = 0; shift < 32; shift += 11) {
        std::array<uint32_t, 2049> start{};
        // Counting one slot higher means that, after the running sum, start[b] is the first
        // position of bucket b.
        for (const SortKey& k : m_Keys) ++start[((k.key >> shift) & 2047) + 1];
        for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        // Keys are taken in their current order, so equal digits keep the order of the pass
        // before; without that the later passes would undo the earlier ones.
        for (const SortKey& k : m_Keys) m_KeysSpare[start[(k.key >> shift) & 2047]++] = k;
        m_Keys.swap(m_KeysSpare);
    }
    m_Sorted.resize(n);
    for (size_t i = 0; i < n; ++i) m_Sorted[i] = faces[m_Keys[i].index];
    faces.swap(m_Sorted);
}

void WorldRenderer::Emit(const std::vector<Face>& faces, Raster& raster) {
    for (const Face& f : faces) raster.Triangle(f.p[0], f.p[1], f.p[2], f.color);
    m_Triangles += faces.size();
}

void WorldRenderer::DrawSolids(const FrameSnapshot& snapshot, Raster& raster) {
    const ViewProjection view = ViewOf(snapshot, {static_cast<float>(raster.Width()), static_cast<float>(raster.Height())});
    m_Triangles = 0;
    // Has to be set before AddVisual, which shades with it. Black ambient gives 0.45; white would
    // give 0.95 and is held at 0.8.
    m_Ambient = std::clamp(0.45f + Luma(snapshot.ambient) * 0.5f, 0.45f, 0.8f);
    m_Ground.clear();
    m_Solid.clear();
    m_Screen.clear();
    for (const VisualRecord& v : snapshot.visuals) {
        std::vector<Face>& out = v.layer == Layer::Ground ? m_Ground : v.layer == Layer::Solid ? m_Solid : m_Screen;
        AddVisual(v, view, out);
    }
    // Floor pieces keep their scene order (later ones lie on top), then back to front.
    SortFarFirst(m_Solid);
    SortFarFirst(m_Screen);
    Emit(m_Ground, raster);
    // Shadows go between floor and solids: painted over the ground, then covered by whatever
    // stands on it.
    for (const VisualRecord& v : snapshot.visuals)
        if (v.castsShadow) AddShadow(v, view, raster);
    Emit(m_Solid, raster);
    Emit(m_Screen, raster);
    DrawBursts(snapshot, view, raster);
}

// Labels are painted in snapshot order, unsorted, over what the raster already holds. They face
// the screen: position and scale are used, rotation is not.
void WorldRenderer::DrawLabels(const FrameSnapshot& snapshot, Raster& raster, SpriteCache* sprites) {
    const ViewProjection view = ViewOf(snapshot, {static_cast<float>(raster.Width()), static_cast<float>(raster.Height())});
    for (const WorldLabel& label : snapshot.labels) {
        const Vector3 v = view.ToView(label.pose.position);
        if (v.z <= view.NearClip()) continue;
        const Vector2 c = view.ViewToScreen(v);
        const float ppu = view.PixelsPerUnit(v.z);
        const float w = std::abs(label.size.x * label.pose.scale.x) * ppu;
        const float h = std::abs(label.size.y * label.pose.scale.y) * ppu;
        // At 60 pixels per unit, a label 60 pixels high with font size 20 gets the smaller of 51
        // and 14.4 + 24, so 38.
        if (label.isText) {
            // World text sizes are given for a label about a world unit tall.
            int px = std::clamp(static_cast<int>(std::min(h * 0.85f, static_cast<float>(label.fontSize) * ppu / 100.f * 1.2f + h * 0.4f)), 9, 96);
            if (label.fitted) px = std::max(4, static_cast<int>(std::lround(static_cast<float>(px) * label.fontScale)));
            TextSetting setting;
            setting.font = label.font;
            setting.pixelSize = px;
            setting.bold = label.bold;
            setting.outlined = Luma(label.color) > 0.55f;
            // Only the column is taken, to line up the lines among themselves; the box as a whole
            // is centred on the label's point.
            setting.alignment = static_cast<int>(label.alignment) % 3;
            setting.lineSpacing = label.lineSpacing;
            const TextTexture* t = m_Text.Get(label.text, setting);
            if (!t || !t->fill) continue;
            const SDL_Color col = ToSdl(label.color);
            t->Draw(raster, c.x - static_cast<float>(t->width) / 2, c.y - static_cast<float>(t->height) / 2, col,
                    {40, 30, 50, static_cast<uint8_t>(col.a * 0.85f)});
        } else if (const ScaledSprite* picture = !label.sprite.empty() && sprites && w >= 1 && h >= 1
                                                      ? sprites->Get(label.sprite, static_cast<int>(std::lround(w)),
                                                                     static_cast<int>(std::lround(h)))
                                                      : nullptr) {
            const SDL_Color col = ToSdl(label.color);
            raster.Picture(picture->pixels.data(), picture->width, picture->height, picture->width,
                           static_cast<int>(std::lround(c.x - w / 2)), static_cast<int>(std::lround(c.y - h / 2)),
                           Raster::Pack(col.r, col.g, col.b, col.a));
        } else {
            const SDL_Color col = ToSdl(label.color);
            if (label.filled)
                m_Batch.FilledRect(c.x - w / 2, c.y - h / 2, w, h, label.fillMethod, label.fillOrigin, label.fillClockwise,
                                   label.fillAmount, true, col);
            else
                m_Batch.Ellipse(c, w / 2, h / 2, col, 24);
            // Flushed per label, so that a following text or picture lands on top.
            m_Batch.Flush(raster);
        }
    }
}

// Works out each particle afresh from the burst's id and age; nothing is kept between frames. The
// same id seeds the same sequence, so a particle keeps its direction from frame to frame.
void WorldRenderer::DrawBursts(const FrameSnapshot& snapshot, const ViewProjection& view, Raster& raster) {
    for (const BurstRecord& b : snapshot.bursts) {
        const Vector3 v = view.ToView(b.position);
        if (v.z <= view.NearClip()) continue;
        const float ppu = view.PixelsPerUnit(v.z);
        // Progress from 0 to 1. A duration of 0 goes straight to 1, where the alpha below is 0.
        const float t = b.looping ? std::fmod(b.age, 1.f) : (b.duration > 0 ? std::clamp(b.age / b.duration, 0.f, 1.f) : 1.f);
        uint64_t seed = b.id * 0x9E3779B97F4A7C15ull;
        // An xorshift generator; the top 24 bits of the product, divided by 2^24, give a float
        // from 0 up to but not including 1.
        auto next = [&seed] {
            seed ^= seed >> 12, seed ^= seed << 25, seed ^= seed >> 27;
            return static_cast<float>((seed * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
        };
        const Vector2 c = view.ViewToScreen(v);
        for (int i = 0; i < 14; ++i) {
            const float angle = next() * 2 * kPi, speed = 0.6f + next() * 1.4f, lift = 0.5f + next();
            const float r = speed * t * ppu;
            // The lift peaks at t 0.5, at half of lift in world units, and is back to 0 at t 1. It
            // is subtracted because y points down.
            const Vector2 p{c.x + std::cos(angle) * r, c.y + std::sin(angle) * r * 0.6f - lift * t * (1 - t) * 2 * ppu};
            const float size = std::max(2.f, 0.09f * ppu * (1 - 0.6f * t));
            Engine::Color col = b.color;
            col.a *= 1 - t * t;
            if (i % 3 == 1) col = Engine::Color::Lerp(col, Engine::Color::White().WithAlpha(col.a), 0.5f);
            const SDL_Color sc = ToSdl(col);
            const uint32_t argb = Raster::Pack(sc.r, sc.g, sc.b, sc.a);
            raster.Triangle({p.x, p.y - size}, {p.x + size, p.y}, {p.x, p.y + size}, argb);
            raster.Triangle({p.x, p.y - size}, {p.x, p.y + size}, {p.x - size, p.y}, argb);
            m_Triangles += 2;
        }
    }
}

}  // namespace Salon::Desktop
