/*
 * Keeps colliders as shapes in numbered slots, finds which pairs touch on each step, and answers
 * ray and sphere queries. Setters change a slot and refile it in the static grid, the dynamic grid
 * or the list of large ones; Step() then searches outward from the dynamic ones and merges the
 * sorted pairs it finds with the last step's to get events. Queries walk the same grids and share
 * one stamp counter with the step, which is how a collider spanning several cells is handled once.
 * The grid a collider sits in follows from its dynamic slot, so it must be unfiled before that
 * slot changes and filed after.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace Engine {

namespace {

// A collider covering more cells than this is cheaper to test against everything.
constexpr int64_t kMaxCellsPerCollider = 64;

// The smaller index goes in the upper half, so both argument orders give one key: (5, 2) and (2,
// 5) both become 2 << 32 | 5. Sorting keys therefore sorts by lower index, then by higher.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
}
uint32_t Low(uint64_t key) { return uint32_t(key >> 32); }
uint32_t High(uint64_t key) { return uint32_t(key & 0xFFFFFFFFu); }

// The height is left out because the grids divide only x and z; an infinite y does not stop a
// collider from being filed.
bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

void ReportMissing(ColliderId id) {
    Log::Error("PhysicsWorld: collider {}#{} is not in the world", id.index, id.generation);
}

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsWorldSettings settings)
    : m_StaticGrid(settings.cellSize), m_DynamicGrid(settings.cellSize) {
    m_LayerMatrix.fill(kAllLayers);
}

bool PhysicsWorld::Contains(ColliderId id) const {
    // The index is checked first, so a default id, whose index is the largest uint32_t, never
    // reaches the arrays. The generation turns away ids from an earlier use of the slot.
    return id.index < m_Entries.size() && m_Hot[id.index].alive && m_Entries[id.index].generation == id.generation;
}

ColliderId PhysicsWorld::Add(const ColliderDesc& desc) {
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = uint32_t(m_Entries.size());
        m_Entries.emplace_back();
        m_Hot.emplace_back();
    }
    // A reused slot still holds its former occupant's state, so the bookkeeping is reset here,
    // except the generation, which must carry on from Remove(). A nearbyVersion of 0 differs from
    // m_StaticVersion, which starts at 1, so the first step builds the neighbour list.
    Entry& e = m_Entries[index];
    e.shape = desc.shape;
    e.stepped = false;
    e.largeSlot = kNone;
    e.contacts = 0;
    e.nearbyVersion = 0;
    Hot& h = m_Hot[index];
    h.bounds = desc.shape.GetBounds();
    h.owner = desc.owner;
    // The layer is used as an array index and a shift count, so it has to stay within 0 to 31; a
    // layer of 40 is stored as 31.
    h.layer = uint8_t(std::clamp(desc.layer, 0, kLayerCount - 1));
    h.isTrigger = desc.isTrigger;
    h.alive = true;
    h.dynamicSlot = kNone;
    // Needs isTrigger already set, since it counts dynamic triggers, and must come before File(),
    // which picks the grid by the dynamic slot.
    ListDynamic(index, desc.isDynamic);
    File(index);
    m_Unstepped.push_back(index);
    ++m_Count;
    return IdOf(index);
}

std::vector<ColliderId> PhysicsWorld::Remove(ColliderId id) {
    std::vector<ColliderId> touching;
    if (!Contains(id)) return touching;
    const uint32_t index = id.index;
    Entry& e = m_Entries[index];
    // The per-collider contact count spares a scan of all contacts when there are none. Erasing in
    // place keeps m_Contacts sorted, which the merge in Step() relies on.
    if (e.contacts > 0) {
        std::erase_if(m_Contacts, [&](uint64_t key) {
            if (Low(key) != index && High(key) != index) return false;
            uint32_t other = Low(key) == index ? High(key) : Low(key);
            --m_Entries[other].contacts;
            touching.push_back(IdOf(other));
            return true;
        });
    }
    // Unfiling comes first because it looks up the grid through the dynamic slot that the next
    // call clears.
    Unfile(index);
    ListDynamic(index, false);
    std::erase(m_Unstepped, index);
    m_Hot[index].alive = false;
    // From here on, old ids for this slot fail Contains(), even after the slot is handed out
    // again.
    ++e.generation;
    e.nearby.clear();
    m_Free.push_back(index);
    --m_Count;
    return touching;
}

void PhysicsWorld::File(uint32_t index) {
    Entry& e = m_Entries[index];
    const Bounds& b = m_Hot[index].bounds;
    SpatialGrid& grid = GridOf(index);
    e.cells = grid.RangeOf(b);
    e.filed = {{1, 0, 1}, {0, 0, 0}};  // empty: a large one is filed again on every change
    if (!Finite(b) || e.cells.Count() > kMaxCellsPerCollider) {
        e.largeSlot = uint32_t(m_Large.size());
        m_Large.push_back(index);
        return;
    }
    grid.Insert(index, e.cells);
    // Outdates the neighbour lists of all dynamic colliders. Large static ones need no such bump,
    // because Step() reads m_Large directly.
    if (&grid == &m_StaticGrid) ++m_StaticVersion;
    // With a cell size of 2 and x0 = x1 = 1, the filed area runs from 2.002 to 3.998 in x. Bounds
    // that stay within it can skip refiling in SetShape().
    const float cell = grid.CellSize(), margin = cell * 1e-3f;
    e.filed.min = {float(e.cells.x0) * cell + margin, 0, float(e.cells.z0) * cell + margin};
    e.filed.max = {float(e.cells.x1 + 1) * cell - margin, 0, float(e.cells.z1 + 1) * cell - margin};
}

void PhysicsWorld::Unfile(uint32_t index) {
    Entry& e = m_Entries[index];
    if (e.largeSlot == kNone) {
        SpatialGrid& grid = GridOf(index);
        grid.Remove(index, e.cells);
        if (&grid == &m_StaticGrid) ++m_StaticVersion;
        return;
    }
    // The last entry fills the gap, so removal takes constant time but changes the order. The own
    // slot is cleared last: when this collider is itself the last entry, the line before has just
    // written its old slot back.
    uint32_t moved = m_Large.back();
    m_Large[e.largeSlot] = moved;
    m_Entries[moved].largeSlot = e.largeSlot;
    m_Large.pop_back();
    e.largeSlot = kNone;
}

void PhysicsWorld::ListDynamic(uint32_t index, bool dynamic) {
    Hot& h = m_Hot[index];
    if (dynamic == (h.dynamicSlot != kNone)) return;
    // m_DynamicTriggers counts only colliders that are both dynamic and triggers, so it changes
    // here and in SetTrigger().
    if (h.isTrigger) m_DynamicTriggers += dynamic ? 1 : -1;
    if (dynamic) {
        h.dynamicSlot = uint32_t(m_Dynamic.size());
        m_Dynamic.push_back(index);
        return;
    }
    uint32_t moved = m_Dynamic.back();
    m_Dynamic[h.dynamicSlot] = moved;
    m_Hot[moved].dynamicSlot = h.dynamicSlot;
    m_Dynamic.pop_back();
    h.dynamicSlot = kNone;
}

// Moves the collider between grids. Unfile() has to see the old dynamic state and File() the new
// one; a different order would look for it in the wrong grid.
void PhysicsWorld::MakeDynamic(uint32_t index, bool dynamic) {
    if (dynamic == IsDynamicIndex(index)) return;
    Unfile(index);
    ListDynamic(index, dynamic);
    m_Entries[index].nearbyVersion = 0;
    File(index);
}

void PhysicsWorld::SetShape(ColliderId id, const Shape& shape) {
    if (!Contains(id)) return;
    const uint32_t index = id.index;
    Entry& e = m_Entries[index];
    Hot& h = m_Hot[index];
    e.shape = shape;
    // The bounds may change before unfiling, because Unfile() removes by the stored cells and not
    // by the bounds.
    h.bounds = shape.GetBounds();
    // A shape change before the first step counts as placement and leaves the collider static;
    // after it, the collider is taken to be moving.
    if (e.stepped && !IsDynamicIndex(index)) {
        MakeDynamic(index, true);  // files it under its new cells
        return;
    }
    // Still inside the cells it is filed under (with a margin against rounding): nothing to move.
    const Bounds& b = h.bounds;
    if (b.min.x >= e.filed.min.x && b.max.x <= e.filed.max.x && b.min.z >= e.filed.min.z &&
        b.max.z <= e.filed.max.z)
        return;
    Unfile(index);
    File(index);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    // Existing contacts are not touched here; the next Step() no longer finds a pair whose layers
    // don't collide and reports its exit.
    if (Contains(id)) m_Hot[id.index].layer = uint8_t(std::clamp(layer, 0, kLayerCount - 1));
}
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    if (!Contains(id)) return;
    Hot& h = m_Hot[id.index];
    if (h.isTrigger != isTrigger && h.dynamicSlot != kNone) m_DynamicTriggers += isTrigger ? 1 : -1;
    h.isTrigger = isTrigger;
}
void PhysicsWorld::SetDynamic(ColliderId id, bool isDynamic) {
    if (Contains(id)) MakeDynamic(id.index, isDynamic);
}
void PhysicsWorld::SetOwner(ColliderId id, uint64_t owner) {
    if (Contains(id)) m_Hot[id.index].owner = owner;
}

// An unknown id is logged and gets a shared default shape. Otherwise the reference points into
// m_Entries, so an Add() that grows the vector invalidates it.
const Shape& PhysicsWorld::GetShape(ColliderId id) const {
    static const Shape kNoShape{};
    if (!Contains(id)) {
        ReportMissing(id);
        return kNoShape;
    }
    return m_Entries[id.index].shape;
}
const Bounds& PhysicsWorld::GetBounds(ColliderId id) const {
    static const Bounds kNoBounds{};
    if (!Contains(id)) {
        ReportMissing(id);
        return kNoBounds;
    }
    return m_Hot[id.index].bounds;
}
int PhysicsWorld::GetLayer(ColliderId id) const { return Contains(id) ? m_Hot[id.index].layer : 0; }
bool PhysicsWorld::IsTrigger(ColliderId id) const { return Contains(id) && m_Hot[id.index].isTrigger; }
bool PhysicsWorld::IsDynamic(ColliderId id) const { return Contains(id) && IsDynamicIndex(id.index); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("IgnoreLayerCollision({}, {}): layers run from 0 to {}", a, b, kLayerCount - 1);
        return;
    }
    // Both rows are changed so that the matrix stays symmetric and Step() can read just the
    // searching collider's row. Ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        m_LayerMatrix[size_t(a)] &= ~(1u << b);
        m_LayerMatrix[size_t(b)] &= ~(1u << a);
    } else {
        m_LayerMatrix[size_t(a)] |= 1u << b;
        m_LayerMatrix[size_t(b)] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !LayersCollide(a, b);
}

// Starts a new search by making all earlier marks outdated at once, without clearing them. When
// the counter wraps to 0 the marks are wiped, or an old one could equal a new stamp and hide a
// collider. Searches must not be nested, since the inner one overwrites the marks of the outer.
uint32_t PhysicsWorld::NextStamp() const {
    if (++m_Stamp == 0) {
        for (const Hot& h : m_Hot) h.stamp = 0;
        m_Stamp = 1;
    }
    return m_Stamp;
}

template <typename Visit>
void PhysicsWorld::ForEachCandidate(const Bounds& b, const CellRange& cells, Visit&& visit) const {
    // For an unbounded or very wide area, walking all slots replaces walking the cells; freed
    // slots are still in the array, hence the alive check.
    if (!Finite(b) || cells.Count() > kMaxCellsPerCollider) {
        for (uint32_t i = 0; i < m_Hot.size(); ++i)
            if (m_Hot[i].alive) visit(i, m_Hot[i]);
        return;
    }
    const uint32_t stamp = NextStamp();
    auto once = [&](uint32_t i) {
        if (const Hot* h = Meet(i, stamp)) visit(i, *h);
    };
    m_StaticGrid.ForEachInRange(cells, once);
    m_DynamicGrid.ForEachInRange(cells, once);
    // Large colliders are in neither grid and appear once in this list, so they need no stamp.
    for (uint32_t i : m_Large) visit(i, m_Hot[i]);
}

void PhysicsWorld::RefreshNearby(uint32_t index) {
    Entry& e = m_Entries[index];
    e.nearby.clear();
    const uint32_t stamp = NextStamp();
    m_StaticGrid.ForEachInRange(e.cells, [&](uint32_t i) {
        if (Meet(i, stamp)) e.nearby.push_back(i);
    });
    e.nearbyCells = e.cells;
    e.nearbyVersion = m_StaticVersion;
}

const std::vector<TriggerEvent>& PhysicsWorld::Step() {
    m_NewContacts.clear();
    // Only dynamic colliders search, so a pair of static ones is never even considered.
    for (uint32_t d : m_Dynamic) {
        Entry& e = m_Entries[d];
        const Hot& h = m_Hot[d];
        const uint32_t layers = m_LayerMatrix[h.layer];
        auto consider = [&](uint32_t c, const Hot& o) {
            if (c == d) return;
            // If 3 and 7 are both dynamic, 3 records the pair and 7 skips it. If 3 is static it
            // never searches, so 7 must record it. This keeps each pair in the list once.
            if (o.dynamicSlot != kNone && c < d) return;  // the lower id of two dynamic ones finds the pair
            if (!h.isTrigger && !o.isTrigger) return;
            if (h.owner != 0 && h.owner == o.owner) return;
            if (!((layers >> o.layer) & 1u)) return;
            if (!h.bounds.Overlaps(o.bounds) || !ShapesOverlap(e.shape, m_Entries[c].shape)) return;
            m_NewContacts.push_back(PairKey(d, c));
        };
        // A large collider has no usable cells, so it is tested against every live slot. That
        // covers all the sources below, and going on to them would record pairs twice.
        if (e.largeSlot != kNone) {
            for (uint32_t c = 0; c < m_Hot.size(); ++c)
                if (m_Hot[c].alive) consider(c, m_Hot[c]);
            continue;
        }
        // The list holds while neither the static grid nor this collider's own cells have changed,
        // so one moving within its cells reuses it.
        if (e.nearbyVersion != m_StaticVersion || !(e.nearbyCells == e.cells)) RefreshNearby(d);
        for (uint32_t c : e.nearby) consider(c, m_Hot[c]);
        if (h.isTrigger || m_DynamicTriggers > 0) {  // a solid one meets only triggers
            const uint32_t stamp = NextStamp();
            m_DynamicGrid.ForEachInRange(e.cells, [&](uint32_t c) {
                if (const Hot* o = Meet(c, stamp)) consider(c, *o);
            });
        }
        for (uint32_t c : m_Large) consider(c, m_Hot[c]);
    }
    std::sort(m_NewContacts.begin(), m_NewContacts.end());

    // One merge of the sorted lists. Exits go first, so that walking from one zone into the next
    // reads as leaving, then entering.
    m_Events.clear();
    m_Enters.clear();
    m_Stays.clear();
    auto event = [this](TriggerPhase phase, uint64_t key) {
        return TriggerEvent{phase, IdOf(Low(key)), IdOf(High(key))};
    };
    // A change of -1 becomes the largest uint32_t, and unsigned wraparound turns adding it into
    // subtracting one.
    auto count = [this](uint64_t key, int change) {
        m_Entries[Low(key)].contacts += uint32_t(change);
        m_Entries[High(key)].contacts += uint32_t(change);
    };
    size_t i = 0, j = 0;
    // A key only in the old list is an exit, only in the new list an enter, in both a stay. Old
    // {A, B} and new {B, C} give exit A, stay B, enter C. Both lists must be sorted.
    while (i < m_Contacts.size() || j < m_NewContacts.size()) {
        if (j == m_NewContacts.size() || (i < m_Contacts.size() && m_Contacts[i] < m_NewContacts[j])) {
            count(m_Contacts[i], -1);
            m_Events.push_back(event(TriggerPhase::Exit, m_Contacts[i++]));
        } else if (i == m_Contacts.size() || m_NewContacts[j] < m_Contacts[i]) {
            count(m_NewContacts[j], 1);
            m_Enters.push_back(event(TriggerPhase::Enter, m_NewContacts[j++]));
        } else {
            m_Stays.push_back(event(TriggerPhase::Stay, m_NewContacts[j++]));
            ++i;
        }
    }
    m_Events.insert(m_Events.end(), m_Enters.begin(), m_Enters.end());
    m_Events.insert(m_Events.end(), m_Stays.begin(), m_Stays.end());
    // The new contacts become the baseline for the next step, and the old buffer is kept for
    // reuse.
    m_Contacts.swap(m_NewContacts);

    for (uint32_t u : m_Unstepped) m_Entries[u].stepped = true;
    m_Unstepped.clear();
    return m_Events;
}

template <typename Visit>
void PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           bool includeTriggers, bool nearestOnly, Visit&& onHit) const {
    const float sqr = direction.SqrMagnitude();
    // Hit distances are measured along the unit vector, so callers are handed dir, not direction.
    // For direction (0, 0, 10) and a hit at distance 4, the point lies 4 along z, not 40.
    const Vector3 dir = std::fabs(sqr - 1.f) < 1e-6f ? direction : direction.Normalized();
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (dir.SqrMagnitude() == 0 || !(maxDistance >= 0)) return;
    const uint32_t stamp = NextStamp();
    float best = maxDistance;
    auto test = [&](uint32_t i) {
        const Hot* h = Meet(i, stamp);
        if (!h || !Accepts(*h, layerMask, includeTriggers)) return;
        if (auto hit = RaycastShape(m_Entries[i].shape, origin, dir, nearestOnly ? best : maxDistance)) {
            if (nearestOnly) best = hit->distance;
            onHit(i, *hit, dir);
        }
    };
    // Large ones go first, being outside the grids; a hit among them already shortens the
    // nearest-only search through the cells.
    for (uint32_t i : m_Large) test(i);
    for (const SpatialGrid* grid : {&m_StaticGrid, &m_DynamicGrid})
        grid->Traverse(origin, dir, maxDistance, [&](int x, int z, float entry) {
            // A cell entered beyond the best hit cannot hold a nearer one. The comparison is
            // strict, so a cell starting exactly at that distance is still checked for ties.
            if (nearestOnly && entry > best) return false;
            grid->ForEachInCell(x, z, test);
            return true;
        });
}

std::optional<WorldRaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                     uint32_t layerMask, bool includeTriggers) const {
    std::optional<WorldRaycastHit> nearest;
    CastRay(origin, direction, maxDistance, layerMask, includeTriggers, true,
            [&](uint32_t i, const RayShapeHit& hit, Vector3 dir) {
                // Equal distances go to the lower index, so the result does not depend on the
                // order in which cells were visited.
                if (nearest && (nearest->distance < hit.distance ||
                                (nearest->distance == hit.distance && nearest->collider.index < i)))
                    return;
                nearest = WorldRaycastHit{IdOf(i), origin + dir * hit.distance, hit.normal, hit.distance};
            });
    return nearest;
}

std::vector<WorldRaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                      uint32_t layerMask, bool includeTriggers) const {
    std::vector<WorldRaycastHit> hits;
    CastRay(origin, direction, maxDistance, layerMask, includeTriggers, false,
            [&](uint32_t i, const RayShapeHit& hit, Vector3 dir) {
                hits.push_back({IdOf(i), origin + dir * hit.distance, hit.normal, hit.distance});
            });
    // Hits arrive by list and cell, not by distance; the index settles ties so that the order is
    // repeatable.
    std::sort(hits.begin(), hits.end(), [](const WorldRaycastHit& a, const WorldRaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
    });
    return hits;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                    bool includeTriggers) const {
    std::vector<ColliderId> found;
    // Refuses negative and NaN radii, while a radius of 0 is still tested.
    if (!(radius >= 0)) return found;
    const Vector3 r{radius, radius, radius};
    const Bounds b{center - r, center + r};
    // The static grid's cell range serves both grids, because the constructor gives them the same
    // cell size.
    ForEachCandidate(b, m_StaticGrid.RangeOf(b), [&](uint32_t i, const Hot& h) {
        // Sharing a cell does not mean touching, so the cheap bounds test screens candidates
        // before the exact shape test.
        if (!Accepts(h, layerMask, includeTriggers) || !h.bounds.Overlaps(b)) return;
        if (ShapeOverlapsSphere(m_Entries[i].shape, center, radius)) found.push_back(IdOf(i));
    });
    std::sort(found.begin(), found.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
    return found;
}

}  // namespace Engine
