#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/Shape.h"
#include "engine/physics/SpatialGrid.h"

namespace Engine {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// A handle to a collider of a PhysicsWorld; a removed collider's handle stays invalid when its
// slot is reused.
struct ColliderId {
    uint32_t index = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;

    bool Valid() const { return index != std::numeric_limits<uint32_t>::max(); }
    bool operator==(const ColliderId&) const = default;
};

struct ColliderDesc {
    Shape shape;
    int layer = 0;
    bool isTrigger = false;
    // Dynamic colliders look for contacts every step. A collider also turns dynamic (for good)
    // when its shape changes after its first step.
    bool isDynamic = false;
    // Colliders with the same non-zero owner never pair (the pieces of one object).
    uint64_t owner = 0;
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPhase phase;
    ColliderId a;
    ColliderId b;
};

struct WorldRaycastHit {
    ColliderId collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

struct PhysicsWorldSettings {
    float cellSize = 2.f;  // about the size of a trigger zone
};

// Colliders as plain shapes with ids: broad phase, trigger contacts and queries, no components.
// A pair is in contact when at least one of the two is a trigger, their layers collide, their
// owners differ, at least one is dynamic, and the shapes overlap. Two static colliders never
// report each other, so a level of static zones and walls costs nothing per step.
// One thread only: even the queries mark what they visit.
class PhysicsWorld {
public:
    explicit PhysicsWorld(PhysicsWorldSettings settings = {});

    ColliderId Add(const ColliderDesc& desc);
    // Removes the collider; returns the colliders it was in contact with (their contacts end
    // now, and Step() will not report them: the caller sends those exits).
    std::vector<ColliderId> Remove(ColliderId id);
    bool Contains(ColliderId id) const;
    size_t Count() const { return m_Count; }

    void SetShape(ColliderId id, const Shape& shape);
    void SetLayer(ColliderId id, int layer);
    void SetTrigger(ColliderId id, bool isTrigger);
    void SetDynamic(ColliderId id, bool isDynamic);
    void SetOwner(ColliderId id, uint64_t owner);
    const Shape& GetShape(ColliderId id) const;
    const Bounds& GetBounds(ColliderId id) const;
    int GetLayer(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    bool IsDynamic(ColliderId id) const;

    // Layers 0..31; every pair collides until told otherwise.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (m_LayerMatrix[size_t(a)] >> b) & 1u; }

    // Finds this step's contacts and compares them with the last step's. The events (exits,
    // then enters, then stays, each by id) stay valid until the next call.
    const std::vector<TriggerEvent>& Step();

    // `direction` need not be unit length. Rays starting inside a collider do not hit it.
    std::optional<WorldRaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;
    // Every hit, nearest first.
    std::vector<WorldRaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;
    // Colliders overlapping the sphere, by id.
    std::vector<ColliderId> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = kAllLayers,
                                          bool includeTriggers = false) const;

private:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    // What the contact filter reads for every candidate, packed apart from the shapes.
    struct Hot {
        Bounds bounds;
        uint64_t owner = 0;
        mutable uint32_t stamp = 0;  // the last search that met this collider
        uint32_t dynamicSlot = kNone;
        uint8_t layer = 0;
        bool isTrigger = false;
        bool alive = false;
    };
    struct Entry {
        Shape shape;
        CellRange cells;
        Bounds filed;  // the area of those cells, less a margin (x and z only)
        uint32_t generation = 0;
        uint32_t largeSlot = kNone;
        uint32_t contacts = 0;
        bool stepped = false;  // has been through a step: shape changes from now on mean it moves
        // Dynamic ones: the static colliders filed under the same cells, kept while neither changes.
        std::vector<uint32_t> nearby;
        CellRange nearbyCells;
        uint32_t nearbyVersion = 0;
    };

    ColliderId IdOf(uint32_t index) const { return {index, m_Entries[index].generation}; }
    bool IsDynamicIndex(uint32_t index) const { return m_Hot[index].dynamicSlot != kNone; }
    SpatialGrid& GridOf(uint32_t index) { return IsDynamicIndex(index) ? m_DynamicGrid : m_StaticGrid; }
    void File(uint32_t index);
    void Unfile(uint32_t index);
    void MakeDynamic(uint32_t index, bool dynamic);
    void ListDynamic(uint32_t index, bool dynamic);
    void RefreshNearby(uint32_t index);
    bool Accepts(const Hot& h, uint32_t layerMask, bool includeTriggers) const {
        return ((layerMask >> h.layer) & 1u) && (includeTriggers || !h.isTrigger);
    }
    const Hot* Meet(uint32_t index, uint32_t stamp) const {
        const Hot& h = m_Hot[index];
        if (h.stamp == stamp) return nullptr;
        h.stamp = stamp;
        return &h;
    }
    // Every collider whose cells meet the range (or every one, for a large range), once each.
    template <typename Visit>
    void ForEachCandidate(const Bounds& b, const CellRange& cells, Visit&& visit) const;
    template <typename Visit>
    void CastRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, bool includeTriggers,
                 bool nearestOnly, Visit&& onHit) const;
    uint32_t NextStamp() const;

    // Static and dynamic colliders are filed apart: the static side rarely changes, so the
    // dynamic ones keep their neighbourhood from step to step.
    SpatialGrid m_StaticGrid;
    SpatialGrid m_DynamicGrid;
    uint32_t m_StaticVersion = 1;  // changes whenever the static grid does
    std::vector<Hot> m_Hot;
    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Dynamic;
    int m_DynamicTriggers = 0;
    std::vector<uint32_t> m_Large;  // too big for the grids: tested against everything
    std::vector<uint32_t> m_Unstepped;
    std::array<uint32_t, kLayerCount> m_LayerMatrix;
    std::vector<uint64_t> m_Contacts;  // index pairs (low << 32 | high), sorted
    std::vector<uint64_t> m_NewContacts;
    std::vector<TriggerEvent> m_Events;
    std::vector<TriggerEvent> m_Enters;
    std::vector<TriggerEvent> m_Stays;
    mutable uint32_t m_Stamp = 0;
    size_t m_Count = 0;
};

}  // namespace Engine
