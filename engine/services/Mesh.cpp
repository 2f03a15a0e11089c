/*
 * Builds triangle meshes from loose points or OBJ text and derives the bounds and per-face data.
 * FromObj has CheckLines vet the text before tinyobjloader parses it, then shares vertices between
 * equal corners; FromTriangles gives each triangle three vertices of its own. Both hand over to
 * Finish, which needs at least one vertex and a normal and colour for each position. FromObj
 * refuses bad input with an error text, while FromTriangles drops triangles without area and may
 * return an empty mesh.
 */
#include "engine/services/Mesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <fmt/format.h>
#include <unordered_map>

namespace Engine {

namespace {

// Beyond these a file is refused before parsing: a model is a few thousand faces.
constexpr size_t kMaxObjBytes = 32u << 20;
// At three corners each this allows 600,000 indices at most, well within uint32_t.
constexpr size_t kMaxTriangles = 200'000;

// The tokens are views into the line, so they must not outlive the text. Treating '\r' as a blank
// lets files with Windows line ends through.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line, which would otherwise add an empty
        // token.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool Number(std::string_view token, float& out) {
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    // The whole token must be used, so "1.5x" fails. from_chars reads "inf" and "nan" as numbers,
    // hence the finite test.
    return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
}

// An OBJ index (1-based, or negative from the last one read) into a list of `count` so far.
bool Index(std::string_view token, size_t count) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value == 0) return false;
    // With 5 entries so far, 5 and -5 are accepted and 6 and -6 are not.
    return value > 0 ? static_cast<size_t>(value) <= count : static_cast<size_t>(-value) <= count;
}

// The faults tinyobjloader would read past (a word where a number goes, a square, a face with no
// normals) found line by line, so that the message can say where. Empty when the text is sound.
std::string CheckLines(std::string_view text, size_t& triangles) {
    // These count what has been read so far, which is why a face can refer only to lines above it.
    size_t positions = 0, normals = 0, texcoords = 0, lineNumber = 0;
    triangles = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; start then passes the end of the text and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const auto tokens = Tokens(line);
        if (tokens.empty() || tokens[0].front() == '#') continue;
        const std::string_view key = tokens[0];
        auto fault = [&](std::string_view what) { return fmt::format("line {}: {}: {}", lineNumber, what, line); };
        if (key == "v") {
            // The keyword counts as a token: 4 is a bare position, 7 a position with a colour.
            if (tokens.size() != 4 && tokens.size() != 7) return fault("a vertex is `v x y z` or `v x y z r g b`");
            for (size_t i = 1; i < tokens.size(); ++i) {
                float value = 0;
                if (!Number(tokens[i], value)) return fault("not a number");
                if (i >= 4 && (value < 0 || value > 1)) return fault("a vertex colour lies outside 0..1");
            }
            ++positions;
        } else if (key == "vn") {
            float n[3];
            if (tokens.size() != 4) return fault("a normal is `vn x y z`");
            for (size_t i = 0; i < 3; ++i)
                if (!Number(tokens[i + 1], n[i])) return fault("not a number");
            // The squared length is compared, so this refuses normals shorter than about 1e-6,
            // which FromObj could not scale to unit length reliably.
            if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-12f) return fault("a normal of zero length");
            ++normals;
        } else if (key == "vt") {
            ++texcoords;
        } else if (key == "f") {
            if (tokens.size() != 4) return fault(fmt::format("faces must be triangles (this one has {} corners)", tokens.size() - 1));
            for (size_t i = 1; i < 4; ++i) {
                const std::string_view corner = tokens[i];
                const size_t slash = corner.find('/'), last = corner.rfind('/');
                // Two separate slashes are required: "3//7" and "3/4/7" pass, "3" and "3/4" do
                // not.
                if (slash == std::string_view::npos || last == slash) return fault("each face corner needs a normal (`v//n`)");
                // Empty for "3//7". For "1/2/3/4" it is "2/3", which Index then refuses.
                const std::string_view texcoord = corner.substr(slash + 1, last - slash - 1);
                if (!Index(corner.substr(0, slash), positions)) return fault("a vertex index that no `v` line before it gives");
                if (!texcoord.empty() && !Index(texcoord, texcoords)) return fault("a texture index that no `vt` line before it gives");
                if (!Index(corner.substr(last + 1), normals)) return fault("a normal index that no `vn` line before it gives");
            }
            if (++triangles > kMaxTriangles) return fault(fmt::format("more than {} triangles", kMaxTriangles));
        } else if (key == "l" || key == "p") {
            return fault("lines and points are not drawn: only triangles");
        }
    }
    // Refusing text without a face also guarantees that Finish gets a vertex.
    return triangles == 0 ? "no triangles" : "";
}

// The triangles of one flat face: joined across each edge two triangles share, when their
// normals agree. Positions are compared exactly, so corners split by their normals still join.
std::vector<uint32_t> FlatFaces(const std::vector<Vector3>& positions, const std::vector<uint32_t>& indices,
                                const std::vector<Vector3>& normals) {
    // A union-find forest over triangles: each starts as its own root, and the result names one
    // representative triangle for each flat face.
    std::vector<uint32_t> parent(indices.size() / 3);
    for (uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    // Shortens the path as it climbs, so repeated lookups stay cheap.
    auto root = [&](uint32_t t) {
        while (parent[t] != t) t = parent[t] = parent[parent[t]];
        return t;
    };
    // This only picks a bucket. Different positions may collide, so the loop below compares the
    // positions themselves.
    auto bits = [](Vector3 p) {
        uint32_t b[3];
        std::memcpy(b, &p, sizeof b);
        return (static_cast<uint64_t>(b[0]) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(b[1]) * 0xC2B2AE3D27D4EB4Full) ^ b[2];
    };
    // The first vertex at each position stands for all of them.
    std::unordered_map<uint64_t, std::vector<uint32_t>> byPosition;
    std::vector<uint32_t> canonical(positions.size());
    for (uint32_t v = 0; v < positions.size(); ++v) {
        auto& same = byPosition[bits(positions[v])];
        canonical[v] = v;
        for (uint32_t w : same)
            if (positions[w] == positions[v]) canonical[v] = w;
        if (canonical[v] == v) same.push_back(v);
    }
    std::unordered_map<uint64_t, uint32_t> firstByEdge;
    for (uint32_t t = 0; t < parent.size(); ++t)
        for (int e = 0; e < 3; ++e) {
            // Neighbours usually run along a shared edge in opposite directions. Ordering the ends
            // makes 7 to 3 and 3 to 7 the same key.
            uint32_t a = canonical[indices[3 * t + e]], b = canonical[indices[3 * t + (e + 1) % 3]];
            if (a > b) std::swap(a, b);
            auto [it, added] = firstByEdge.emplace((static_cast<uint64_t>(a) << 32) | b, t);
            // A dot product of 0.9999 between unit normals is an angle of about 0.8 degrees. Each
            // later triangle on an edge is compared with the first one found there.
            if (!added && Vector3::Dot(normals[it->second], normals[t]) > 0.9999f) parent[root(t)] = root(it->second);
        }
    // Flattens the forest so that callers can use each entry as the face's slot without searching
    // for the root.
    for (uint32_t t = 0; t < parent.size(); ++t) parent[t] = root(t);
    return parent;
}

}  // namespace

Mesh Mesh::FromTriangles(const std::vector<Vector3>& points) {
    Mesh mesh;
    // Points are taken in threes; one or two left over at the end are ignored.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        const Vector3 n = Vector3::Cross(points[i + 1] - points[i], points[i + 2] - points[i]);
        // The cross product's length is twice the area. Near zero it has no usable direction to
        // normalise.
        if (n.SqrMagnitude() < 1e-20f) continue;
        for (size_t k = 0; k < 3; ++k) {
            // The size before the push is the index that the new vertex will get.
            mesh.m_Indices.push_back(static_cast<uint32_t>(mesh.m_Positions.size()));
            mesh.m_Positions.push_back(points[i + k]);
            mesh.m_Normals.push_back(n.Normalized());
            mesh.m_Colors.push_back(Color::White());
        }
    }
    if (!mesh.m_Positions.empty()) mesh.Finish();
    return mesh;
}

// Call once per mesh, after the vertices and indices are complete: the face lists are appended to
// and the radius only grows.
void Mesh::Finish() {
    m_Min = m_Max = m_Positions.front();
    for (const Vector3& p : m_Positions) {
        m_Min = Vector3::Min(m_Min, p);
        m_Max = Vector3::Max(m_Max, p);
    }
    // The radius is measured from the middle of the box, not from the mean of the points. For
    // (0,0,0), (4,0,0) and (0,3,0) the middle is (2,1.5,0) and the radius 2.5.
    const Vector3 middle = (m_Min + m_Max) * 0.5f;
    for (const Vector3& p : m_Positions) m_Radius = std::max(m_Radius, (p - middle).Magnitude());
    for (size_t i = 0; i < m_Indices.size(); i += 3) {
        const uint32_t a = m_Indices[i], b = m_Indices[i + 1], c = m_Indices[i + 2];
        const Vector3 sum = m_Normals[a] + m_Normals[b] + m_Normals[c];
        // Taken from the corner normals rather than the winding. When they cancel out, the first
        // corner's normal stands in.
        m_FaceNormals.push_back(sum.SqrMagnitude() > 1e-12f ? sum.Normalized() : m_Normals[a]);
        const Color ca = m_Colors[a], cb = m_Colors[b], cc = m_Colors[c];
        m_FaceColors.push_back(Color((ca.r + cb.r + cc.r) / 3, (ca.g + cb.g + cc.g) / 3, (ca.b + cb.b + cc.b) / 3, 1));
    }
    // Each flat face's middle is the mean of its triangles' centroids, weighted by their areas.
    const std::vector<uint32_t> face = FlatFaces(m_Positions, m_Indices, m_FaceNormals);
    std::vector<Vector3> sum(face.size());
    std::vector<float> weight(face.size(), 0.f);
    for (size_t t = 0; t < face.size(); ++t) {
        const Vector3 a = m_Positions[m_Indices[3 * t]], b = m_Positions[m_Indices[3 * t + 1]], c = m_Positions[m_Indices[3 * t + 2]];
        // This is twice the area, but the factor cancels in the division below. The tiny addend
        // keeps a face without area from having zero weight.
        const float area = Vector3::Cross(b - a, c - a).Magnitude() + 1e-12f;
        sum[face[t]] += (a + b + c) * (area / 3);
        // Only the slots of representative triangles fill up. Weights 2 and 1 with centroids at x
        // = 0 and x = 3 give a middle at x = 1.
        weight[face[t]] += area;
    }
    m_FaceCentres.resize(face.size());
    // Triangles of one flat face all receive the same centre.
    for (size_t t = 0; t < face.size(); ++t) m_FaceCentres[t] = sum[face[t]] / weight[face[t]];
}

// The size is tested before any line is read. The error text is written only on failure, so a
// success leaves its old content in place.
std::optional<Mesh> Mesh::FromObj(std::string_view text, std::string_view source, std::string& error) {
    if (text.size() > kMaxObjBytes) {
        error = fmt::format("{}: {} bytes is larger than a model may be", source, text.size());
        return std::nullopt;
    }
    size_t triangles = 0;
    if (std::string fault = CheckLines(text, triangles); !fault.empty()) {
        error = fmt::format("{}: {}", source, fault);
        return std::nullopt;
    }
    tinyobj::ObjReaderConfig config;
    // CheckLines has already refused faces with more than three corners, so there is nothing to
    // split.
    config.triangulate = false;
    config.vertex_color = true;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(std::string(text), "", config)) {
        error = fmt::format("{}: {}", source, reader.Error());
        return std::nullopt;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    // Both lists hold three floats per vertex, so equal sizes mean a colour for each position;
    // otherwise all vertices become white.
    const bool coloured = attrib.colors.size() == attrib.vertices.size();
    Mesh mesh;
    mesh.m_Indices.reserve(triangles * 3);
    // A corner is a position with a normal: equal pairs share one vertex.
    std::unordered_map<uint64_t, uint32_t> corners;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            // The loader's indices start at zero, and it marks an absent normal with -1.
            // CheckLines demands a normal at each corner, so the cast does not meet that value.
            const auto v = static_cast<size_t>(index.vertex_index), n = static_cast<size_t>(index.normal_index);
            // Position 2 with normal 5 becomes (2 << 32) | 5. The same position with another
            // normal is a separate vertex, which keeps hard edges hard.
            const uint64_t key = (static_cast<uint64_t>(v) << 32) | n;
            // The value offered is the index of the next vertex; if the pair is known, emplace
            // keeps the earlier index instead.
            auto [it, added] = corners.emplace(key, static_cast<uint32_t>(mesh.m_Positions.size()));
            if (added) {
                mesh.m_Positions.push_back({attrib.vertices[3 * v], attrib.vertices[3 * v + 1], attrib.vertices[3 * v + 2]});
                mesh.m_Normals.push_back(Vector3{attrib.normals[3 * n], attrib.normals[3 * n + 1], attrib.normals[3 * n + 2]}.Normalized());
                mesh.m_Colors.push_back(coloured ? Color(attrib.colors[3 * v], attrib.colors[3 * v + 1], attrib.colors[3 * v + 2], 1)
                                                 : Color::White());
            }
            mesh.m_Indices.push_back(it->second);
        }
    }
    mesh.Finish();
    return mesh;
}

}  // namespace Engine
