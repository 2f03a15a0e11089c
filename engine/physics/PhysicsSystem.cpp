/*
 * Links scene colliders and bodies to a PhysicsWorld and turns its ids back into components.
 * Simulate integrates the bodies, files changed transforms, steps the world and delivers trigger
 * events, in that order, so the step works on up-to-date volumes. m_Colliders is a dense list, and
 * m_SlotOf maps the index of a world id to a slot in it; the two must agree. Handlers may destroy
 * or disable objects while events go out, so deliveries are queued and check who is still alive.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
// The address serves as the key, so colliders moved by one body share the key of that body's
// object.
uint64_t OwnerKey(const GameObject& object) { return uint64_t(reinterpret_cast<uintptr_t>(&object)); }
}  // namespace

PhysicsSystem::PhysicsSystem(PhysicsSettings settings)
    : m_World(PhysicsWorldSettings{settings.cellSize}), m_Gravity(settings.gravity) {}

// Colliders and bodies can outlive the system; with their links cleared, a later OnDisable does
// not call into it.
PhysicsSystem::~PhysicsSystem() {
    for (Registered& r : m_Colliders) {
        r.collider->m_Id = {};
        r.collider->m_System = nullptr;
    }
    for (Ref<Rigidbody>& b : m_Bodies)
        if (b) b->m_Registered = false;
}

Collider* PhysicsSystem::Find(ColliderId id) const {
    // Checked first because m_SlotOf keeps a stale slot for an id that has been removed.
    if (!m_World.Contains(id)) return nullptr;
    return m_Colliders[m_SlotOf[id.index]].collider;
}

void PhysicsSystem::Register(Collider& c) {
    if (c.m_System) return;
    Rigidbody* body = c.AttachedRigidbody();
    GameObject& object = c.GetGameObject();
    // Pose, layer and version form the baseline that SyncTransforms compares with, and the first
    // shape is made from this same pose.
    Registered r{&c, &object, {}, ColliderPose::Of(object.GetTransform()), object.Layer()};
    r.worldVersion = object.GetTransform().WorldVersion();
    ColliderDesc desc;
    desc.shape = c.ComputeShape(r.pose);
    desc.layer = r.layer;
    desc.isTrigger = c.m_IsTrigger;
    desc.isDynamic = body != nullptr;
    desc.owner = OwnerKey(body ? body->GetGameObject() : object);
    r.id = c.m_Id = m_World.Add(desc);
    c.m_System = this;
    if (body) body->m_CollidersDirty = true;
    if (m_SlotOf.size() <= r.id.index) m_SlotOf.resize(r.id.index + 1);
    m_SlotOf[r.id.index] = uint32_t(m_Colliders.size());
    m_Colliders.push_back(r);
}

// Fills the gap with the last entry, so the list order is not kept: dropping slot 1 of 4 moves
// slot 3 into 1 and points its id there. The last slot is copied onto itself and then popped.
void PhysicsSystem::Drop(size_t slot) {
    m_Colliders[slot] = m_Colliders.back();
    m_SlotOf[m_Colliders[slot].id.index] = uint32_t(slot);
    m_Colliders.pop_back();
}

void PhysicsSystem::Unregister(Collider& c) {
    // Send compares this count to learn whether a handler may have destroyed something, so it
    // rises even when the id is no longer in the world.
    ++m_Unregistrations;
    const ColliderId id = c.m_Id;
    c.m_Id = {};
    c.m_System = nullptr;
    if (!m_World.Contains(id)) return;
    Drop(m_SlotOf[id.index]);
    std::vector<ColliderId> touching = m_World.Remove(id);
    if (Rigidbody* body = c.AttachedRigidbody()) body->m_CollidersDirty = true;
    // The collider is gone from the world before the next step, so the Exit events for those it
    // touched are queued here.
    for (ColliderId other : touching)
        if (Collider* o = Find(other)) m_Pending.push_back({TriggerPhase::Exit, o, &c, true});
    Deliver();
}

void PhysicsSystem::ShapeChanged(Collider& c) {
    // Only sets a flag; SyncTransforms then rebuilds the shape once, however many setters ran.
    if (m_World.Contains(c.m_Id)) m_Colliders[m_SlotOf[c.m_Id.index]].shapeChanged = true;
}

void PhysicsSystem::TriggerChanged(Collider& c) { m_World.SetTrigger(c.m_Id, c.m_IsTrigger); }

void PhysicsSystem::Register(Rigidbody& body) {
    if (body.m_Registered) return;
    body.m_Registered = true;
    body.m_CollidersDirty = true;
    m_Bodies.emplace_back(body);
    // Colliders that were there first now move with the body.
    std::vector<Collider*> colliders;
    body.GetGameObject().GetComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) {
        // Skips colliders that are not registered yet, which look up their body when they do, and
        // those that belong to a nearer body further down.
        if (!c->IsRegistered() || c->AttachedRigidbody() != &body) continue;
        m_World.SetDynamic(c->m_Id, true);
        m_World.SetOwner(c->m_Id, OwnerKey(body.GetGameObject()));
    }
}

void PhysicsSystem::Unregister(Rigidbody& body) {
    body.m_Registered = false;
    std::erase_if(m_Bodies, [&](const Ref<Rigidbody>& b) { return !b || b.Get() == &body; });
}

void PhysicsSystem::Refile(Registered& r) {
    r.shapeChanged = false;
    m_World.SetShape(r.id, r.collider->ComputeShape(r.pose));
}

void PhysicsSystem::SyncTransforms() {
    // Reads only this list and each owner's transform, so that still colliders cost little.
    for (Registered& r : m_Colliders) {
        const Transform& transform = r.object->GetTransform();
        // A new version is only a hint: the pose is compared as well, so a transform set back to
        // its old value costs no refile.
        if (const uint32_t version = transform.WorldVersion(); version != r.worldVersion) {
            const ColliderPose now = ColliderPose::Of(transform);
            r.worldVersion = version;
            if (!now.Same(r.pose)) {
                r.pose = now;
                Refile(r);
                r.shapeChanged = false;
            }
        }
        // Refile clears the flag, so a collider that both moved and changed size is refiled once.
        if (r.shapeChanged) Refile(r);
        if (r.object->Layer() != r.layer) {
            r.layer = r.object->Layer();
            m_World.SetLayer(r.id, r.layer);
        }
    }
}

void PhysicsSystem::Simulate(float dt) {
    for (const Ref<Rigidbody>& ref : m_Bodies)
        if (Rigidbody* b = ref.Get()) b->Integrate(dt, m_Gravity);
    SyncTransforms();
    for (const TriggerEvent& e : m_World.Step()) {  // ids fresh from the step: no need to check them
        Collider* a = m_Colliders[m_SlotOf[e.a.index]].collider;
        Collider* b = m_Colliders[m_SlotOf[e.b.index]].collider;
        m_Pending.push_back({e.phase, a, b});
    }
    Deliver();
}

void PhysicsSystem::Deliver() {
    if (m_Delivering) return;  // the running loop takes what was added
    // Runs even when a handler throws; otherwise m_Delivering would stay set and later events
    // would queue up undelivered.
    struct Guard {
        PhysicsSystem& s;
        ~Guard() {
            s.m_Pending.clear();
            s.m_Delivering = false;
        }
    } guard{*this};
    m_Delivering = true;
    for (size_t i = 0; i < m_Pending.size(); ++i) Dispatch(m_Pending[i]);  // by value: handlers may append
}

void PhysicsSystem::Dispatch(Delivery d) {
    if (d.leaving) {
        // b has left the world and may be mid-destruction: it is passed as it is, never checked.
        if (!d.a->IsAlive()) return;
        Send(d.a->GetGameObject(), TriggerPhase::Exit, *d.b, false);
        // The leaving collider hears of the exit itself only if it is still alive and its object
        // stays, as when it was merely disabled.
        if (!d.b->IsAlive() || d.b->GetGameObject().IsDestroying() || !d.a->IsAlive()) return;
        Send(d.b->GetGameObject(), TriggerPhase::Exit, *d.a, true);
        return;
    }
    if (!d.a->IsAlive() || !d.b->IsAlive()) return;
    // Send reports the death of the object or of the other collider. The collider a can also die
    // while its object lives on, hence the second check.
    if (!Send(d.a->GetGameObject(), d.phase, *d.b, true) || !d.a->IsAlive()) return;
    Send(d.b->GetGameObject(), d.phase, *d.a, true);
}

bool PhysicsSystem::Send(GameObject& object, TriggerPhase phase, Collider& other, bool otherMustLive) {
    // A registered collider dies only after it has passed through Unregister, so while that
    // count stands still no handler has destroyed anything that matters here.
    uint64_t unregistered = m_Unregistrations;
    const size_t count = object.Components().size();  // components added by a handler wait for the next step
    for (size_t i = 0; i < count; ++i) {
        Component& c = *object.Components()[i];
        if (!c.IsAlive()) continue;
        switch (phase) {
            case TriggerPhase::Enter: c.OnTriggerEnter(other); break;
            case TriggerPhase::Stay: c.OnTriggerStay(other); break;
            case TriggerPhase::Exit: c.OnTriggerExit(other); break;
        }
        if (unregistered == m_Unregistrations) continue;
        if (!object.IsAlive() || (otherMustLive && !other.IsAlive())) return false;
        // The count also rises when a collider is merely disabled. With both sides still alive,
        // the new value becomes the baseline for the remaining components.
        unregistered = m_Unregistrations;
    }
    return true;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) {
    // With m_AutoSync on, the query sees transforms moved since the last step; with it off, it
    // sees the volumes as they were last filed.
    if (m_AutoSync) SyncTransforms();
    auto hit = m_World.Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
    if (!hit) return std::nullopt;
    return RaycastHit{Ref<Collider>(Find(hit->collider)), hit->point, hit->normal, hit->distance};
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  uint32_t layerMask, bool includeTriggers) {
    if (m_AutoSync) SyncTransforms();
    std::vector<RaycastHit> hits;
    for (const WorldRaycastHit& h : m_World.RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers))
        hits.push_back({Ref<Collider>(Find(h.collider)), h.point, h.normal, h.distance});
    return hits;
}

std::vector<Ref<Collider>> PhysicsSystem::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                        bool includeTriggers) {
    if (m_AutoSync) SyncTransforms();
    std::vector<Ref<Collider>> found;
    // The ids come straight from the world, so Find can resolve them through m_SlotOf.
    for (ColliderId id : m_World.OverlapSphere(center, radius, layerMask, includeTriggers))
        found.emplace_back(Find(id));
    return found;
}

}  // namespace Engine
