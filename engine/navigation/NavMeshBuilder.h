#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

// How finely the surface is sampled and what kind of agent it is built for. World units.
struct NavBuildSettings {
    // Horizontal sample size: resolves half-unit gaps, and geometry on a 0.1 grid lands on cell edges.
    // Build time grows with the square of 1 / cellSize (0.2 builds about four times faster).
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;  // walls, holes and edges keep this clearance
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;    // degrees
    float minRegionArea = 0.5f;    // square units: smaller separate islands are dropped
    float maxEdgeLength = 12.f;    // long walls are split so polygons stay well shaped
    float maxEdgeError = 1.3f;     // in cells: how far a simplified outline may stray
    float detailSampleDistance = 6.f;  // in cells (at least one): height samples on uneven floors
    float detailMaxError = 1.f;        // in cell heights
};

// What the surface is made of: walkable rectangles (four corners, in order around each) and
// blocking boxes (eight corners) that cut holes in whatever floor they stand on or hang over.
struct NavGeometry {
    std::vector<std::array<Vector3, 4>> floors;
    std::vector<std::array<Vector3, 8>> obstacles;
};

// Turns floor rectangles and obstacle boxes into a single-tile navigation mesh with Recast.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavBuildSettings settings = {}) : m_Settings(settings) {}

    // Null with an empty error when nothing is walkable; null with the reason when a step fails.
    std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, std::string& error) const;

    const NavBuildSettings& Settings() const { return m_Settings; }

private:
    NavBuildSettings m_Settings;
};

}  // namespace Engine
