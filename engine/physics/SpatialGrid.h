#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/physics/Shape.h"

namespace Engine {

// The cells of the XZ plane that a bounds covers, inclusive.
struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;

    bool Empty() const { return x1 < x0 || z1 < z0; }
    int64_t Count() const { return Empty() ? 0 : int64_t(x1 - x0 + 1) * (z1 - z0 + 1); }
    bool operator==(const CellRange&) const = default;
};

// A spatial hash over the XZ plane: items are filed under every cell their bounds cover, cells
// hash into a table of buckets that grows with the number of entries. Heights are not indexed:
// a salon is flat, so columns of cells lose nothing.
class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize);

    float CellSize() const { return m_CellSize; }
    CellRange RangeOf(const Bounds& b) const;
    void Insert(uint32_t item, const CellRange& range);
    void Remove(uint32_t item, const CellRange& range);

    // Every item filed under a cell of the range; an item covering several of them comes once per cell.
    template <typename Visit>
    void ForEachInRange(const CellRange& range, Visit&& visit) const {
        for (int z = range.z0; z <= range.z1; ++z)
            for (int x = range.x0; x <= range.x1; ++x) ForEachInCell(x, z, visit);
    }
    template <typename Visit>
    void ForEachInCell(int x, int z, Visit&& visit) const {
        for (const Slot& s : m_Buckets[BucketOf(x, z)])
            if (s.x == x && s.z == z) visit(s.item);
    }

    // Cells crossed by a ray in order of distance, within the cells ever occupied.
    // visit(x, z, entryDistance) returns false to stop.
    template <typename Visit>
    void Traverse(Vector3 origin, Vector3 direction, float maxDistance, Visit&& visit) const;

private:
    struct Slot {
        uint32_t item;
        int x, z;
    };
    size_t BucketOf(int x, int z) const {
        uint64_t h = uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(z)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h >> 32) & m_Mask;
    }
    void Grow();
    static int CellOf(float coordinate, float inverseCell) {
        constexpr float kLimit = float(1 << 24);  // far beyond any scene, and safe to convert
        float c = coordinate * inverseCell;
        if (!(c > -kLimit)) return -(1 << 24);  // also catches NaN
        if (c > kLimit) return 1 << 24;
        int i = int(c);  // truncates; std::floor is a library call on baseline x86-64
        return c < float(i) ? i - 1 : i;
    }

    float m_CellSize;
    float m_InvCellSize;
    std::vector<std::vector<Slot>> m_Buckets;
    size_t m_Mask;
    size_t m_Entries = 0;
    CellRange m_Occupied;  // grows only: bounds the walk of a ray
};

template <typename Visit>
void SpatialGrid::Traverse(Vector3 origin, Vector3 direction, float maxDistance, Visit&& visit) const {
    if (m_Occupied.Empty()) return;
    const float org[2] = {origin.x, origin.z};
    const float dir[2] = {direction.x, direction.z};
    const float lo[2] = {float(m_Occupied.x0) * m_CellSize, float(m_Occupied.z0) * m_CellSize};
    const float hi[2] = {float(m_Occupied.x1 + 1) * m_CellSize, float(m_Occupied.z1 + 1) * m_CellSize};
    float t0 = 0, t1 = maxDistance;
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(dir[a]) < 1e-9f) {
            if (org[a] < lo[a] || org[a] > hi[a]) return;
            continue;
        }
        float ta = (lo[a] - org[a]) / dir[a], tb = (hi[a] - org[a]) / dir[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    int cell[2], step[2];
    float next[2], delta[2];
    const int cellLo[2] = {m_Occupied.x0, m_Occupied.z0}, cellHi[2] = {m_Occupied.x1, m_Occupied.z1};
    for (int a = 0; a < 2; ++a) {
        cell[a] = std::clamp(CellOf(org[a] + dir[a] * t0, m_InvCellSize), cellLo[a], cellHi[a]);
        step[a] = dir[a] > 0 ? 1 : -1;
        if (std::fabs(dir[a]) < 1e-9f) {
            next[a] = delta[a] = std::numeric_limits<float>::infinity();
        } else {
            next[a] = (float(cell[a] + (step[a] > 0 ? 1 : 0)) * m_CellSize - org[a]) / dir[a];
            delta[a] = m_CellSize / std::fabs(dir[a]);
        }
    }
    float entry = t0;
    for (int64_t guard = int64_t(cellHi[0] - cellLo[0]) + (cellHi[1] - cellLo[1]) + 2; guard > 0; --guard) {
        if (!visit(cell[0], cell[1], entry)) return;
        int a = next[0] < next[1] ? 0 : 1;
        entry = next[a];
        if (!(entry <= t1) || std::isinf(entry)) return;
        cell[a] += step[a];
        if (cell[a] < cellLo[a] || cell[a] > cellHi[a]) return;
        next[a] += delta[a];
    }
}

}  // namespace Engine
