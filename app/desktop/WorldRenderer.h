#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/GeometryBatch.h"
#include "app/desktop/Raster.h"
#include "app/desktop/ViewProjection.h"

namespace Salon::Desktop {

class SpriteCache;
class TextCache;

// The camera used for a snapshot on a screen of this size (a default view when it has none).
ViewProjection ViewOf(const FrameSnapshot& snapshot, Engine::Vector2 screenSize);

// Draws the world of a snapshot: flat floor pieces, soft shadows, flat-shaded solids and models
// sorted back to front, labels and fill bars hanging in the world, and particle bursts.
class WorldRenderer {
public:
    explicit WorldRenderer(TextCache& text);

    // Floor, shadows, solids and bursts into the raster (already holding the backdrop).
    void DrawSolids(const FrameSnapshot& snapshot, Raster& raster);
    // Labels and fill bars hanging in the world, over the solids.
    // Pictures come from `sprites`; without it an image is drawn as its plain shape.
    void DrawLabels(const FrameSnapshot& snapshot, Raster& raster, SpriteCache* sprites = nullptr);
    size_t TrianglesLastFrame() const { return m_Triangles; }

private:
    struct Face {
        float depth;
        Engine::Vector2 p[3];
        uint32_t color;
    };
    struct SortKey {
        uint32_t key, index;
    };

    // A model, or the unit shape of a simple solid, lit and culled into faces.
    void AddVisual(const VisualRecord& visual, const ViewProjection& view, std::vector<Face>& out);
    void AddShadow(const VisualRecord& visual, const ViewProjection& view, Raster& raster);
    void DrawBursts(const FrameSnapshot& snapshot, const ViewProjection& view, Raster& raster);
    const Engine::Mesh& MeshFor(Engine::Visual::Shape shape, bool detailed) const;
    void SortFarFirst(std::vector<Face>& faces);
    void Emit(const std::vector<Face>& faces, Raster& raster);

    TextCache& m_Text;
    GeometryBatch m_Batch;
    std::vector<Face> m_Ground, m_Solid, m_Screen;
    // A model's vertices in view space and on the screen, made once a frame per model.
    std::vector<Engine::Vector3> m_ViewPoints;
    std::vector<Engine::Vector2> m_ScreenPoints;
    std::vector<SortKey> m_Keys, m_KeysSpare;
    std::vector<Face> m_Sorted;
    // Unit shapes of the simple solids.
    Engine::Mesh m_Box, m_Quad, m_Sphere, m_SphereLow, m_Cylinder, m_CylinderLow, m_Cone, m_Capsule;
    Engine::Vector3 m_Light;
    float m_Ambient = 0.55f;
    size_t m_Triangles = 0;
};

}  // namespace Salon::Desktop
