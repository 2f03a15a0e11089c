/*
 * Owns a Detour mesh built from one tile, together with the query object that searches it. Create
 * builds both or returns null with an error text. The other methods pass a NavPoint, a position
 * with its polygon, to Detour and turn status codes into empty results, the start point or a
 * blocked ray. Points normally come from FindNearest first, since the path, slide and ray queries
 * need a starting polygon.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>

#include <fmt/format.h>

namespace Engine {

namespace {
constexpr int kMaxSearchNodes = 2048;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 256;

// Detour reads three floats in a row from this pointer, so x, y and z must lie next to each other
// in Vector3.
const float* Raw(const Vector3& v) { return &v.x; }
}  // namespace

// Takes over tileData whether or not it succeeds, so the caller must not free it. The buffer has
// to come from Detour's allocator, because dtFree releases it.
std::unique_ptr<NavMesh> NavMesh::Create(unsigned char* tileData, int tileSize, std::string& error) {
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->m_Mesh.reset(dtAllocNavMesh());
    mesh->m_Query.reset(dtAllocNavMeshQuery());
    if (!mesh->m_Mesh || !mesh->m_Query) {
        dtFree(tileData);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    // Once added, the mesh frees the tile data; a refused tile stays ours.
    dtStatus status = mesh->m_Mesh->init(tileData, tileSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(status)) {
        dtFree(tileData);
        error = fmt::format("Detour refused the navigation mesh tile (status {:#x})", status);
        return nullptr;
    }
    status = mesh->m_Query->init(mesh->m_Mesh.get(), kMaxSearchNodes);
    if (dtStatusFailed(status)) {
        // There is no dtFree here: the mesh owns the tile by now and frees it when it is destroyed
        // on return.
        error = fmt::format("Detour could not set up the navigation query (status {:#x})", status);
        return nullptr;
    }
    return mesh;
}

NavMesh::~NavMesh() = default;

std::optional<NavPoint> NavMesh::FindNearest(Vector3 point, Vector3 halfExtents) const {
    NavPoint result;
    dtStatus status = m_Query->findNearestPoly(Raw(point), Raw(halfExtents), &m_Filter, &result.polygon,
                                               &result.position.x);
    // Detour also reports success when no polygon lies within the search box, and then leaves the
    // polygon at 0.
    if (dtStatusFailed(status) || result.polygon == 0) return std::nullopt;
    return result;
}

NavPoint NavMesh::MoveAlongSurface(NavPoint start, Vector3 target) const {
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    NavPoint result = start;
    dtStatus status = m_Query->moveAlongSurface(start.polygon, Raw(start.position), Raw(target), &m_Filter,
                                                &result.position.x, visited, &visitedCount, kMaxVisited);
    if (dtStatusFailed(status) || visitedCount == 0) return start;
    // The polygons are listed in the order they were crossed, so the last one holds the end
    // position.
    result.polygon = visited[visitedCount - 1];
    // The slide keeps the start height: settle onto the polygon it ended in.
    float height = result.position.y;
    if (dtStatusSucceed(m_Query->getPolyHeight(result.polygon, Raw(result.position), &height)))
        result.position.y = height;
    return result;
}

std::optional<std::vector<Vector3>> NavMesh::FindPath(NavPoint from, NavPoint to) const {
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    dtStatus status = m_Query->findPath(from.polygon, to.polygon, Raw(from.position), Raw(to.position), &m_Filter,
                                        polygons, &polygonCount, kMaxPathPolygons);
    // An unreachable goal is not a failure: Detour returns the polygons leading as near to it as
    // it could get.
    if (dtStatusFailed(status) || polygonCount == 0) return std::nullopt;
    Vector3 end = to.position;
    // A partial path stops in its last polygon, at the point nearest the goal.
    if (polygons[polygonCount - 1] != to.polygon)
        m_Query->closestPointOnPoly(polygons[polygonCount - 1], Raw(to.position), &end.x, nullptr);
    // Sized in advance because Detour writes straight into the storage as consecutive floats; the
    // unused tail is cut off below.
    std::vector<Vector3> corners(kMaxPathCorners);
    int cornerCount = 0;
    status = m_Query->findStraightPath(Raw(from.position), Raw(end), polygons, polygonCount, &corners[0].x, nullptr,
                                       nullptr, &cornerCount, kMaxPathCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return std::nullopt;
    corners.resize(static_cast<size_t>(cornerCount));
    return corners;
}

NavRaycastHit NavMesh::Raycast(NavPoint from, Vector3 to) const {
    float t = 0;
    Vector3 normal;
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    NavRaycastHit hit;
    dtStatus status = m_Query->raycast(from.polygon, Raw(from.position), Raw(to), &m_Filter, &t, &normal.x, polygons,
                                       &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(status)) {
        // A query that fails counts as blocked at the start, so callers do not take the way as
        // clear.
        hit.hit = true;
        hit.position = from.position;
        return hit;
    }
    if (t >= 1.f) {  // Detour reports FLT_MAX when the ray reaches its end
        hit.position = to;
    } else {
        hit.hit = true;
        // t is the fraction of the ray covered before the edge: from x = 0 to x = 10, a t of 0.25
        // stops at 2.5.
        hit.position = Vector3::Lerp(from.position, to, t);
        hit.normal = normal;
    }
    hit.distance = Vector3::Distance(from.position, hit.position);
    return hit;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& mesh = *m_Mesh;
    // Create sets the mesh up with a single tile, so tile 0 holds every polygon.
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

}  // namespace Engine
