#include "engine/navigation/NavMeshBuilder.h"

#include "engine/base/FreeWith.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxGridCells = 4096;  // per side: beyond this the build takes seconds

// Keeps Recast's last error message so the failure can name it.
class RecastContext : public rcContext {
public:
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<size_t>(std::max(length, 0)));
    }
};

using HeightfieldPtr = std::unique_ptr<rcHeightfield, FreeWith<&rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, FreeWith<&rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, FreeWith<&rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, FreeWith<&rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, FreeWith<&rcFreePolyMeshDetail>>;

float Cross2D(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// The outline of a box seen from above, as Recast's area marking wants it: convex, (x, y, z) triples.
std::vector<float> Footprint(const std::array<Vector3, 8>& corners) {
    std::array<Vector3, 8> p = corners;
    std::sort(p.begin(), p.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Vector3> hull(16);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross2D(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross2D(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    std::vector<float> out;
    for (size_t i = 0; i + 1 < k; ++i) out.insert(out.end(), {hull[i].x, 0.f, hull[i].z});
    return out;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavGeometry& geometry, std::string& error) const {
    error.clear();
    if (geometry.floors.empty()) return nullptr;
    const NavBuildSettings& s = m_Settings;
    RecastContext ctx;
    auto fail = [&](const char* step) -> std::unique_ptr<NavMesh> {
        error = ctx.lastError.empty() ? fmt::format("navigation build: {} failed", step)
                                      : fmt::format("navigation build: {} failed: {}", step, ctx.lastError);
        return nullptr;
    };

    // Floors shrink by half a cell before rasterizing: Recast takes in every cell a triangle touches,
    // so an edge on a cell boundary would otherwise grow by a cell, or not, by rounding.
    const float inset = s.cellSize * 0.5f;
    std::vector<float> verts;
    std::vector<int> tris;
    for (const auto& quad : geometry.floors) {
        const int base = static_cast<int>(verts.size() / 3);
        for (size_t i = 0; i < 4; ++i) {
            const Vector3& c = quad[i];
            Vector3 v = c + (quad[(i + 1) % 4] - c).Normalized() * inset + (quad[(i + 3) % 4] - c).Normalized() * inset;
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
        // Recast reads a triangle as walkable only when it faces up.
        const bool up = Vector3::Cross(quad[1] - quad[0], quad[2] - quad[0]).y >= 0;
        if (up) tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    const int vertCount = static_cast<int>(verts.size() / 3);
    const int triCount = static_cast<int>(tris.size() / 3);

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), vertCount, bmin, bmax);
    // Cells sit on whole multiples of the cell size, so that edges on that grid fall between cells;
    // a cell of margin keeps the floor edges inside the grid.
    for (int axis : {0, 2}) {
        bmin[axis] = (std::floor(bmin[axis] / s.cellSize) - 1) * s.cellSize;
        bmax[axis] = (std::ceil(bmax[axis] / s.cellSize) + 1) * s.cellSize;
    }
    // Vertically the grid sits half a cell off whole multiples of the cell height: a floor at such a
    // height rounds up by exactly half a cell, which is undone at the end. Others land within half a cell.
    bmin[1] = (std::floor(bmin[1] / s.cellHeight) - 1.5f) * s.cellHeight;
    bmax[1] += s.agentHeight + s.cellHeight;

    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
    if (width > kMaxGridCells || height > kMaxGridCells) {
        error = fmt::format("navigation build: the floor spans {}x{} cells (most {} a side); raise the cell size",
                            width, height, kMaxGridCells);
        return nullptr;
    }
    // The tolerance keeps sizes of a whole number of cells from rounding up by one.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - 1e-3f));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + 1e-3f));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-3f));

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight))
        return fail("the height field");
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), vertCount, tris.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, tris.data(), areas.data(), triCount, *solid, walkableClimb))
        return fail("rasterizing the floors");
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    CompactPtr compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *compact))
        return fail("the compact height field");
    solid.reset();

    // Obstacles go in before the erosion so that agents keep their radius from them too.
    for (const auto& box : geometry.obstacles) {
        std::vector<float> outline = Footprint(box);
        if (outline.size() < 9) continue;
        float low = box[0].y, high = box[0].y;
        for (const Vector3& c : box) {
            low = std::min(low, c.y);
            high = std::max(high, c.y);
        }
        // Any floor the box stands on, or hangs less than an agent's height above, is blocked.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), low - s.agentHeight,
                             high + s.cellHeight, RC_NULL_AREA, *compact);
    }
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *compact)) return fail("eroding by the agent radius");
    // Layer partitioning: a fraction of watershed's cost, and as good on flat floors.
    const float cellArea = s.cellSize * s.cellSize;
    if (!rcBuildLayerRegions(&ctx, *compact, 0, static_cast<int>(s.minRegionArea / cellArea)))
        return fail("the regions");

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, s.maxEdgeError, static_cast<int>(s.maxEdgeLength / s.cellSize),
                                      *contours, RC_CONTOUR_TESS_WALL_EDGES))
        return fail("the contours");
    if (contours->nconts == 0) return nullptr;  // every floor was eroded or cut away

    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys)) return fail("the polygon mesh");
    // The Recast we link crashes on a sample distance of zero: sample at least every cell.
    const float sampleDistance = s.cellSize * std::max(s.detailSampleDistance, 1.f);
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, sampleDistance, s.cellHeight * s.detailMaxError, *detail))
        return fail("the detail mesh");
    if (polys->npolys == 0) return nullptr;
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Recast puts surfaces on the top of their cell, and detail points a cell higher still:
    // move them back down onto the floor.
    const float lift = s.cellHeight * 0.5f;
    polys->bmin[1] -= lift;
    polys->bmax[1] -= lift;
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= lift + s.cellHeight;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail(fmt::format("the Detour tile ({} polygons, {} vertices)", polys->npolys, polys->nverts).c_str());
    return NavMesh::Create(data, dataSize, error);
}

}  // namespace Engine
