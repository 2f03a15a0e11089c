/*
 * Keeps the bucket table that maps XZ cells to item numbers. RangeOf turns bounds into cells, and
 * Insert and Remove work on that range, so the caller has to keep the range an item was inserted
 * with and pass the same one to Remove.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>

namespace Engine {

namespace {
// Must be a power of two, because buckets are picked by masking with size - 1; Grow keeps this by
// doubling.
constexpr size_t kInitialBuckets = 1024;
}  // namespace

SpatialGrid::SpatialGrid(float cellSize)
    : m_CellSize(cellSize > 0 ? cellSize : 1.f),
      m_InvCellSize(1.f / m_CellSize),
      m_Buckets(kInitialBuckets),
      m_Mask(kInitialBuckets - 1) {}

CellRange SpatialGrid::RangeOf(const Bounds& b) const {
    return {CellOf(b.min.x, m_InvCellSize), CellOf(b.min.z, m_InvCellSize), CellOf(b.max.x, m_InvCellSize),
            CellOf(b.max.z, m_InvCellSize)};
}

void SpatialGrid::Insert(uint32_t item, const CellRange& range) {
    if (range.Empty()) return;
    for (int z = range.z0; z <= range.z1; ++z)
        for (int x = range.x0; x <= range.x1; ++x) m_Buckets[BucketOf(x, z)].push_back({item, x, z});
    m_Entries += size_t(range.Count());
    if (m_Occupied.Empty()) {
        m_Occupied = range;
    } else {
        m_Occupied.x0 = std::min(m_Occupied.x0, range.x0);
        m_Occupied.z0 = std::min(m_Occupied.z0, range.z0);
        m_Occupied.x1 = std::max(m_Occupied.x1, range.x1);
        m_Occupied.z1 = std::max(m_Occupied.z1, range.z1);
    }
    // Keeps the average at two entries per bucket or fewer: the first 1024 buckets double once
    // there are more than 2048 entries.
    if (m_Entries > m_Buckets.size() * 2) Grow();
}

void SpatialGrid::Remove(uint32_t item, const CellRange& range) {
    for (int z = range.z0; z <= range.z1; ++z)
        for (int x = range.x0; x <= range.x1; ++x) {
            auto& bucket = m_Buckets[BucketOf(x, z)];
            for (size_t i = 0; i < bucket.size(); ++i) {
                if (bucket[i].item == item && bucket[i].x == x && bucket[i].z == z) {
                    // Overwriting with the last entry avoids shifting the rest, so order within a
                    // bucket is not kept.
                    bucket[i] = bucket.back();
                    bucket.pop_back();
                    --m_Entries;
                    break;
                }
            }
        }
}

void SpatialGrid::Grow() {
    std::vector<std::vector<Slot>> old;
    old.swap(m_Buckets);
    m_Buckets.resize(old.size() * 2);
    m_Mask = m_Buckets.size() - 1;
    // The wider mask can send a cell to another bucket, so each entry is filed again.
    for (auto& bucket : old)
        for (const Slot& s : bucket) m_Buckets[BucketOf(s.x, s.z)].push_back(s);
}

}  // namespace Engine
