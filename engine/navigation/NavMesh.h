#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"

namespace Engine {

// A point on the walkable surface and the polygon it lies in.
struct NavPoint {
    Vector3 position;
    dtPolyRef polygon = 0;
};

// Where a straight walk over the surface stops.
struct NavRaycastHit {
    bool hit = false;  // an edge of the surface stopped the walk before the end point
    Vector3 position;  // where the walk stopped: the end point when nothing was hit
    Vector3 normal;    // of the edge that stopped it
    float distance = 0;
};

// A built walkable surface (one Detour tile) and the query object every search runs through.
class NavMesh {
public:
    // Takes ownership of tile data from dtCreateNavMeshData; null with the reason when Detour refuses it.
    static std::unique_ptr<NavMesh> Create(unsigned char* tileData, int tileSize, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The surface point nearest to `point` inside the box of the given half extents around it.
    std::optional<NavPoint> FindNearest(Vector3 point, Vector3 halfExtents) const;
    // Slides from `start` towards `target` over the surface; the result never leaves it.
    NavPoint MoveAlongSurface(NavPoint start, Vector3 target) const;
    // The corners of the shortest path, both ends included; a partial path ends nearest to `to`.
    std::optional<std::vector<Vector3>> FindPath(NavPoint from, NavPoint to) const;
    NavRaycastHit Raycast(NavPoint from, Vector3 to) const;
    int PolygonCount() const;

    dtNavMesh& Detour() { return *m_Mesh; }
    dtNavMeshQuery& Query() { return *m_Query; }
    const dtQueryFilter& Filter() const { return m_Filter; }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };
    NavMesh() = default;

    std::unique_ptr<dtNavMesh, MeshDeleter> m_Mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_Query;
    dtQueryFilter m_Filter;
};

}  // namespace Engine
