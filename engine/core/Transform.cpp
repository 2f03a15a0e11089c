/*
 * Keeps each object's world pose as a cache over its local pose and parent link. Setters store
 * local values and mark the object and its descendants stale through Changed(); world reads go
 * through EnsureWorld(), which refreshes ancestors first. World setters convert into the parent's
 * space and then use the local setters, so staleness has one entry point. SetParent() alters both
 * ends of the link, the child's m_Parent and the parent's m_Children, which must agree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

// The version rises only on the step from fresh to stale: three setters between two reads of
// WorldVersion() add 1, not 3.
void Transform::Changed() {
    if (m_WorldStale) return;
    m_WorldStale = true;
    ++m_WorldVersion;
    for (GameObject* child : m_Children) child->GetTransform().Changed();
}

void Transform::EnsureWorld() const {
    if (!m_WorldStale) return;
    if (!m_Parent) {
        m_WorldPosition = m_LocalPosition;
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
    } else {
        const Transform& parent = m_Parent->GetTransform();
        parent.EnsureWorld();
        // Scale, then rotate, then move: under an unrotated parent at x = 10 with scale 2, local x
        // = 3 lands at 2 * 3 + 10 = 16.
        m_WorldPosition = parent.m_WorldRotation * Vector3::Scale(parent.m_WorldScale, m_LocalPosition) + parent.m_WorldPosition;
        m_WorldRotation = parent.m_WorldRotation * m_LocalRotation;
        m_WorldScale = Vector3::Scale(parent.m_WorldScale, m_LocalScale);
    }
    m_WorldStale = false;
}

Vector3 Transform::Position() const {
    if (!m_Parent) return m_LocalPosition;
    EnsureWorld();
    return m_WorldPosition;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_Parent ? m_Parent->GetTransform().InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
    if (!m_Parent) return m_LocalRotation;
    EnsureWorld();
    return m_WorldRotation;
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(m_Parent ? m_Parent->GetTransform().Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
    if (!m_Parent) return m_LocalScale;
    EnsureWorld();
    return m_WorldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    EnsureWorld();
    return m_WorldRotation * Vector3::Scale(m_WorldScale, local) + m_WorldPosition;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    EnsureWorld();
    Vector3 q = m_WorldRotation.Inverse() * (world - m_WorldPosition);
    // An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of infinity.
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.f; };
    return {safe(q.x, m_WorldScale.x), safe(q.y, m_WorldScale.y), safe(q.z, m_WorldScale.z)};
}

void Transform::LookAt(Vector3 worldTarget) {
    Vector3 d = worldTarget - Position();
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d));
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_Parent || parent == m_Owner) return;
    // The destroyed are unlinked once, at the flush: they take no part in the tree from then on.
    if (!m_Owner->IsAlive() || (parent && !parent->IsAlive())) return;
    if (parent && parent->GetTransform().IsChildOf(*m_Owner)) return;  // no cycles
    // The world pose must be read before relinking, since afterwards it would be computed through
    // the new parent.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    if (m_Parent) std::erase(m_Parent->GetTransform().m_Children, m_Owner);
    m_Parent = parent;
    if (m_Parent) m_Parent->GetTransform().m_Children.push_back(m_Owner);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = m_Parent ? m_Parent->GetTransform().LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis keeps the
        // world value.
        auto safe = [](float v, float s) { return s != 0 ? v / s : v; };
        SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    }
    // With worldPositionStays false no setter has run, so this call alone marks the pose stale.
    Changed();
    m_Owner->OnHierarchyChanged();
}

GameObject* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* c : m_Children) {
        if (c->IsAlive() && c->Name() == head) {
            if (slash == std::string_view::npos) return c;
            // A dead end moves on to the next sibling, so with two children named "a", "a/b" finds
            // a "b" under either.
            if (GameObject* deeper = c->GetTransform().Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const GameObject& ancestor) const {
    // The walk starts at the owner, so an object counts as its own child.
    for (const GameObject* p = m_Owner; p; p = p->GetTransform().m_Parent)
        if (p == &ancestor) return true;
    return false;
}

void Transform::SetSiblingIndex(size_t index) {
    if (!m_Parent) return;
    auto& siblings = m_Parent->GetTransform().m_Children;
    // The index applies after removal: in A, B, C, moving A to 1 gives B, A, C, and 9 is clamped
    // to the end.
    std::erase(siblings, m_Owner);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), m_Owner);
}

}  // namespace Engine
