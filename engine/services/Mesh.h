#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace Engine {

// A model in its own space: metres, +y up, its base at y = 0, facing +z. Vertices carry a
// position, a normal and a colour; every three indices are a triangle wound counter-clockwise
// seen from outside. Faces are drawn flat, so each also keeps its mean normal and colour.
class Mesh {
public:
    // An OBJ text with `v x y z [r g b]`, `vn` and triangular `f v//n` (or `v/t/n`) lines. A
    // fault gives no mesh and `error` naming `source` and the line.
    static std::optional<Mesh> FromObj(std::string_view text, std::string_view source, std::string& error);
    // Three points a triangle, wound counter-clockwise seen from outside: white, with the normals
    // of the faces.
    static Mesh FromTriangles(const std::vector<Vector3>& points);

    const std::vector<Vector3>& Positions() const { return m_Positions; }
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    const std::vector<Color>& Colors() const { return m_Colors; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    size_t TriangleCount() const { return m_Indices.size() / 3; }

    // Per triangle: the unit mean of its vertex normals and the mean of its vertex colours.
    const std::vector<Vector3>& FaceNormals() const { return m_FaceNormals; }
    const std::vector<Color>& FaceColors() const { return m_FaceColors; }
    // Per triangle: the middle of the flat face it is part of (the triangles that share its
    // normal and, edge by edge, an edge with it: both halves of a box side, a whole cap). A
    // painter that sorts faces by it keeps such a face in one piece.
    const std::vector<Vector3>& FaceCentres() const { return m_FaceCentres; }

    Vector3 BoundsMin() const { return m_Min; }
    Vector3 BoundsMax() const { return m_Max; }
    // The farthest vertex from the middle of the bounds.
    float Radius() const { return m_Radius; }

private:
    // The bounds and the per-face lists, from the vertices and indices.
    void Finish();

    std::vector<Vector3> m_Positions, m_Normals;
    std::vector<Color> m_Colors;
    std::vector<uint32_t> m_Indices;
    std::vector<Vector3> m_FaceNormals, m_FaceCentres;
    std::vector<Color> m_FaceColors;
    Vector3 m_Min, m_Max;
    float m_Radius = 0;
};

}  // namespace Engine
